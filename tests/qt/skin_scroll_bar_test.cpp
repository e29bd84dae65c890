// The skinned scroll bar of a long event list, driven with real mouse events on an X
// server: a held arrow repeats at once, a thumb dragged away from the bar goes back.

#include "qt/skin_scroll_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <filesystem>
#include <memory>
#include <vector>

#include "qt/skin_list.h"
#include "qt/skin_scroll_style.h"

namespace r36 {
namespace {

// Eighty rows do not fit in a 300 pixel tall list, so the list shows its vertical bar. The list is
// shown and exposed before each test.
class SkinScrollBarTest : public testing::Test {
 protected:
  SkinScrollBarTest() {
    list_.setGeometry(100, 100, 270, 300);
    std::vector<ListRow> rows(80, ListRow{u"R", false, RowDevice::KEYBOARD, RowAction::DOWN});
    list_.SetRows(rows, -1);
    list_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&list_));
  }

  QScrollBar& Bar() { return *list_.verticalScrollBar(); }
  // Sends the event straight to the bar, in the bar's own coordinates, with the left button as its
  // cause and `held` as the buttons still down.
  void Send(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, Bar().mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&Bar(), &event);
  }

  // Declared before list_, so the style already exists when list_ is handed its pointer.
  std::unique_ptr<SkinScrollStyle> style_ =
      SkinScrollStyle::FromPicture(std::filesystem::path(R36_DEFAULT_SKINS_DIR) / "ScrollBar.bmp");
  SkinList list_{ListDescription{"events", true, 20, {}}, style_.get(), nullptr};
};

TEST_F(SkinScrollBarTest, AHeldArrowRepeatsWithoutWaitingHalfASecond) {
  ASSERT_NE(style_, nullptr);
  ASSERT_TRUE(Bar().isVisible());
  // Three pixels above the bar's bottom edge, in the middle of its width, to hit the down arrow.
  const QPoint downArrow(Bar().width() / 2, Bar().height() - 3);
  Send(QEvent::MouseButtonPress, downArrow, Qt::LeftButton);
  EXPECT_EQ(Bar().value(), 1) << "one line for the press";
  QTest::qWait(300);  // Qt's own bar would not have repeated yet
  Send(QEvent::MouseButtonRelease, downArrow, Qt::NoButton);
  EXPECT_GE(Bar().value(), 3);
}

TEST_F(SkinScrollBarTest, TheThumbGoesBackWhileThePointerIsFarFromTheBar) {
  ASSERT_NE(style_, nullptr);
  Bar().setValue(10);
  const int start = Bar().value();
  // Fills a slider option from the bar's state after setting it to 10, so the style reports where
  // the thumb sits now, and the press lands on the thumb's centre.
  QStyleOptionSlider option;
  option.initFrom(&Bar());
  option.orientation = Qt::Vertical;
  option.minimum = Bar().minimum();
  option.maximum = Bar().maximum();
  option.sliderPosition = option.sliderValue = Bar().value();
  option.pageStep = Bar().pageStep();
  option.singleStep = Bar().singleStep();
  option.rect = Bar().rect();
  const QPoint thumb =
      Bar().style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &Bar()).center();
  Send(QEvent::MouseButtonPress, thumb, Qt::LeftButton);
  ASSERT_TRUE(Bar().isSliderDown());
  struct Case {
    const char* Name;
    QPoint At;
    bool Back;
  };
  const int x = thumb.x();
  const int width = Bar().width();
  const int height = Bar().height();
  // The thumb follows the pointer up to 110 pixels to the side and 20 past an end. At 130 to the
  // side, or 40 past either end, it goes back to its start value. Coming back onto the bar makes
  // it follow again.
  const Case cases[] = {
      {"down the bar", {x, thumb.y() + 40}, false},
      {"110 px to the side", {width + 110, thumb.y() + 40}, false},
      {"130 px to the side", {width + 130, thumb.y() + 40}, true},
      {"back on the bar", {x, thumb.y() + 40}, false},
      {"20 px below its end", {x, height + 20}, false},
      {"40 px below its end", {x, height + 40}, true},
      {"40 px above its start", {x, -40}, true},
  };
  for (const Case& c : cases) {
    Send(QEvent::MouseMove, c.At, Qt::LeftButton);
    if (c.Back)
      EXPECT_EQ(Bar().value(), start) << c.Name;
    else
      EXPECT_GT(Bar().value(), start) << c.Name;
  }
  // Released while the pointer is far away, the bar keeps its start value.
  Send(QEvent::MouseButtonRelease, {x, -40}, Qt::NoButton);
  EXPECT_EQ(Bar().value(), start);
}

}  // namespace
}  // namespace r36
