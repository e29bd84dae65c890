#pragma once
// What the skinned dialog tests share: the default skin drawn by the build, English texts,
// a context that records the modal notices, and a way to act on a dialog while its modal
// loop runs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "qt/qt_host.h"
#include "qt/qt_text_renderer.h"
#include "qt/skin_dialog.h"
#include "text/languages.h"

namespace r36::test {

inline constexpr QRect MAIN_WINDOW{100, 80, 800, 600};

class DialogTest : public testing::Test {
 protected:
  DialogTest() {
    languages_.SetUp();
    SelectLanguage(LANGUAGE_ENGLISH);
    SetActiveLanguages(&languages_);
    context_.SkinsFolder = R36_DEFAULT_SKINS_DIR "/";
    context_.TimerHost = &host_;
    context_.Text = &text_;
    context_.MainWindowRect = [] { return MAIN_WINDOW; };
    context_.ModalNotify = [this](bool open) { notices_.push_back(open); };
  }
  ~DialogTest() override { SetActiveLanguages(nullptr); }

  void SelectLanguage(int index) { languages_.Select(index, SystemLanguageId{LANG_ENGLISH, 1}); }

  // Runs `step` on the dialog as soon as its modal loop runs. The step must end the dialog.
  void WhenShown(std::function<void(SkinDialog&)> step) {
    QTimer::singleShot(0, [this, step = std::move(step)] {
      auto* dialog = dynamic_cast<SkinDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || dialog->Skin() == nullptr) {
        ADD_FAILURE() << "no skinned dialog is open";
        return;
      }
      noticesWhileShown_ = notices_;
      step(*dialog);
    });
  }

  // A click on the named control of the dialog's screen, at its centre.
  static void Click(SkinDialog& dialog, std::string_view name) {
    if (!Click(*dialog.Skin(), name)) dialog.Finish(DIALOG_CANCEL);
  }
  // The same on any screen; false when it has no such control.
  static bool Click(TSkin& screen, std::string_view name) {
    const TSkinButton* button = screen.FindButton(name);
    if (button == nullptr) {
      ADD_FAILURE() << "the screen has no control " << name;
      return false;
    }
    const SkinRect area = button->MainArea.Rect();
    const int x = area.Left + area.Width() / 2;
    const int y = area.Top + area.Height() / 2;
    // The pointer arrives before the press, as a real one does.
    screen.HandleMouse(x, y, false, true);
    screen.HandleMouse(x, y, true, true);
    screen.HandleMouse(x, y, false, true);
    return true;
  }

  static std::u16string CaptionOf(const SkinDialog& dialog, std::string_view name) {
    const TSkinButton* button = dialog.Skin()->FindButton(name);
    return button != nullptr ? button->Caption : u"<no control>";
  }

  // Keeps a picture of the dialog as a build artefact.
  static void SaveScreenshot(QWidget& dialog, const QString& name) {
    const QString folder = QStringLiteral(R36_SCREENSHOTS_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(dialog.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG"))
        << name.toStdString();
  }

  Languages languages_;
  QtHost host_;
  QtTextRenderer text_;
  SkinDialogContext context_;
  std::vector<bool> notices_;
  std::vector<bool> noticesWhileShown_;
};

}  // namespace r36::test
