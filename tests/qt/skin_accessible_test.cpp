// What a screen reader is told of a skin window beyond each control's role and name: the
// window's name and which label names a control.

#include <gtest/gtest.h>

#include <QAccessible>

#include "qt/qt_host.h"
#include "qt/qt_text_renderer.h"
#include "qt/skin_widget.h"
#include "skin/bmp_test_file.h"
#include "skin/skin_model.h"
#include "skin/skin_screen_loader.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

// A key's label, its field just after it on its row, a button below and a label without words.
constexpr const char* SCREEN_INI =
    "[SCREEN]\nNormal=face.bmp\nOver=face.bmp\nDown=face.bmp\n"
    "[BUTTONPOS]\nb1=Key,4,10,20,12\nb2=Field,26,10,60,12\nb3=Ok,26,30,30,12\nb4=State Caption,60,30,30,12\n";

class SkinAccessibleTest : public testing::Test {
 protected:
  void SetUp() override {
    test::BmpFileLayout face{.Width = 100, .Height = 50};
    face.Samples.assign(100 * 50, 0x204080);
    test::WriteBytes(folder_ / "face.bmp", test::WriteBmpFile(face));
    folder_.WriteText("skin_key_page.ini", SCREEN_INI);
    auto screen = LoadSkinScreen(folder_ / "skin_key_page.ini");
    ASSERT_TRUE(screen) << screen.ErrorText();
    auto skin = TSkin::Create(std::move(screen.Value().File), std::move(screen.Value().Pictures),
                              SkinEnvironment{&host_, &widget_, &text_, {}});
    ASSERT_TRUE(skin) << skin.ErrorText();
    skin_ = std::move(skin).Value();
    TSkinButton* key = skin_->FindButton("Key");
    key->Label = true;
    key->Caption = u"P2";
    skin_->FindButton("State Caption")->Label = true;
    widget_.AttachSkin(skin_.get());
  }
  void TearDown() override { widget_.AttachSkin(nullptr); }

  QAccessibleInterface* Control(const QString& name) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&widget_);
    for (int i = 0; i < window->childCount(); ++i)
      if (window->child(i)->text(QAccessible::Name) == name) return window->child(i);
    ADD_FAILURE() << "no control " << name.toStdString();
    return nullptr;
  }

  test::TempFolder folder_;
  QtHost host_;
  QtTextRenderer text_;
  SkinWidget widget_;
  std::unique_ptr<TSkin> skin_;
};

// Without a title the window is named by its skin file, as words.
TEST_F(SkinAccessibleTest, AWindowWithoutTitleIsNamedByItsSkinFile) {
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&widget_)->text(QAccessible::Name), QStringLiteral("key page"));
}

TEST_F(SkinAccessibleTest, ALabelWithoutWordsIsNotShownToScreenReaders) {
  widget_.show();
  EXPECT_TRUE(Control(QStringLiteral("State Caption"))->state().invisible);
  EXPECT_FALSE(Control(QStringLiteral("P2"))->state().invisible);
}

TEST_F(SkinAccessibleTest, TheLabelBeforeAControlNamesIt) {
  const auto labels = Control(QStringLiteral("Field"))->relations(QAccessible::Label);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels.front().first->text(QAccessible::Name), QStringLiteral("P2"));
  EXPECT_EQ(labels.front().first->role(), QAccessible::StaticText);
  EXPECT_TRUE(Control(QStringLiteral("Ok"))->relations(QAccessible::Label).isEmpty()) << "no label on its row";
  EXPECT_TRUE(Control(QStringLiteral("Field"))->relations(QAccessible::Controller).isEmpty());
}

}  // namespace
}  // namespace r36
