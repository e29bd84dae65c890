/*
 * Builds popup menus from PopupRequest items through RunPopupMenu and checks their look pixel by
 * pixel, their measured sizes, their accessible names, their minimum width and the tag each
 * keyboard path answers. RunWithMenu queues a step with a zero-delay timer, calls RunPopupMenu,
 * which blocks while the menu is open, and closes every open popup after the step so the call
 * returns. LookRequest builds one menu of each item kind whose actions line up with MenuPart.
 * TakePictures grabs that menu under each highlight, and the pixel and text tables read points
 * from those pictures by item rectangle.
 */
#include "qt/popup_menu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace r36 {
namespace {

// The tests name the font given to the menu so that font metrics computed here match the menu's
// own.
constexpr const char* FONT = "DejaVu Sans";

// The default popup colours as Qt colours.
constexpr QRgb FRAME = 0x000000;
// The colours are compared without alpha, as Pixel returns them.
constexpr QRgb FACE = 0x323232;
constexpr QRgb TEXT = 0xC0C0C0;
constexpr QRgb SELECTED_FILL = 0x646464;
constexpr QRgb SELECTED_FRAME = 0x808080;
constexpr QRgb RED = 0xFF0000;
constexpr QRgb WHITE = 0xFFFFFF;
constexpr QRgb DISABLED = 0x808080;

// The items of the menu below, in order; WINDOW stands for the whole menu window.
enum MenuPart { SETTINGS, SEPARATOR, DISABLED_ITEM, CHECKED_ITEM, DEFAULT_ITEM, PLAIN_ITEM, WINDOW, NONE };

// Every other field keeps PopupItem's defaults.
PopupItem Item(std::u16string_view caption, int tag) {
  PopupItem item;
  item.Caption = caption;
  item.Tag = tag;
  return item;
}

// Six top-level items whose order matches MenuPart, so an action's index is its MenuPart value.
// The submenu's items answer 11 and 12, and the plain item answers 5.
PopupRequest LookRequest() {
  PopupItem settings = Item(u"Settings", 0);
  settings.Children = {Item(u"Alpha", 11), Item(u"Beta", 12)};
  PopupItem separator;
  separator.Separator = true;
  PopupItem disabled = Item(u"Disabled", 2);
  disabled.Enabled = false;
  PopupItem checked = Item(u"Checked", 3);
  checked.Checked = true;
  PopupItem fallback = Item(u"Default", 4);
  fallback.Default = true;
  PopupRequest request;
  request.Items = {settings, separator, disabled, checked, fallback, Item(u"Plain", 5)};
  request.Anchor = {100, 100, 220, 120};
  return request;
}

// Null when no popup is open or the open popup is not a QMenu.
QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// Closes popups one at a time, the innermost first, until none is left, so an open submenu does
// not keep the call waiting.
void CloseMenus() {
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

// The alpha byte is masked off so colours compare as plain RGB.
QRgb Pixel(const QImage& image, QPoint at) { return image.pixel(at) & 0xFFFFFF; }

// Opens the menu and runs `step` on it while it is open; the step's menu is closed after.
int RunWithMenu(const PopupRequest& request, const std::function<void(QMenu&)>& step,
                std::vector<bool>* notices = nullptr) {
  // The zero-delay timer fires only once RunPopupMenu's loop is running, and the menu is closed
  // after the step even when no menu was found.
  QTimer::singleShot(0, [step] {
    if (QMenu* menu = OpenMenu())
      step(*menu);
    else
      ADD_FAILURE() << "no menu is open";
    CloseMenus();
  });
  // Notices are recorded only when a vector is given.
  return RunPopupMenu(request, FONT, nullptr, [notices](bool open) {
    if (notices != nullptr) notices->push_back(open);
  });
}

// The point of a look, taken from the rectangle of its item.
using Locate = QPoint (*)(const QRect&);

// The check mark's lower corner on its top stroke; the other two strokes lie below it.
QPoint CheckMark(const QRect& item) { return {item.left() + 6, item.top() + (item.height() - 7) / 2 + 4}; }
// The submenu arrow's tip, ten pixels in from the right, and the top of its tallest column.
QPoint ArrowTip(const QRect& item) { return {item.right() - 10, item.top() + item.height() / 2}; }
// The arrow's tallest column starts centred on a six-pixel height, so it spans from this point to
// five rows below, as the cases after it check.
QPoint ArrowTop(const QRect& item) { return {item.right() - 12, item.top() + (item.height() - 6) / 2}; }

struct PixelCase {
  const char* Look;
  MenuPart Highlighted;
  MenuPart Part;
  Locate At;
  QRgb Expected;
};

// Each case names the highlighted item the picture was taken with, the part to probe, how to find
// the point within that part's rectangle, and the colour expected there.
const PixelCase PIXEL_CASES[] = {
    {"frame top left", NONE, WINDOW, [](const QRect& r) { return r.topLeft(); }, FRAME},
    {"frame bottom right", NONE, WINDOW, [](const QRect& r) { return r.bottomRight(); }, FRAME},
    {"face inside the frame", NONE, WINDOW, [](const QRect& r) { return r.topLeft() + QPoint(1, 1); }, FACE},
    {"face of an item", NONE, PLAIN_ITEM, [](const QRect& r) { return r.topLeft() + QPoint(2, 1); }, FACE},
    {"separator line", NONE, SEPARATOR, [](const QRect& r) { return QPoint(r.left() + 1, r.top() + 4); }, FRAME},
    {"separator line end", NONE, SEPARATOR, [](const QRect& r) { return QPoint(r.right() - 1, r.top() + 4); }, FRAME},
    {"separator inset left", NONE, SEPARATOR, [](const QRect& r) { return QPoint(r.left(), r.top() + 4); }, FACE},
    {"separator inset right", NONE, SEPARATOR, [](const QRect& r) { return QPoint(r.right(), r.top() + 4); }, FACE},
    {"above the separator line", NONE, SEPARATOR, [](const QRect& r) { return QPoint(r.left() + 5, r.top() + 3); },
     FACE},
    {"submenu arrow tip", NONE, SETTINGS, ArrowTip, TEXT},
    {"right of the submenu arrow", NONE, SETTINGS, [](const QRect& r) { return ArrowTip(r) + QPoint(1, 0); }, FACE},
    {"submenu arrow top", NONE, SETTINGS, ArrowTop, TEXT},
    {"submenu arrow bottom", NONE, SETTINGS, [](const QRect& r) { return ArrowTop(r) + QPoint(0, 5); }, TEXT},
    {"below the submenu arrow", NONE, SETTINGS, [](const QRect& r) { return ArrowTop(r) + QPoint(0, 6); }, FACE},
    {"check mark top stroke", NONE, CHECKED_ITEM, CheckMark, TEXT},
    {"check mark bottom stroke", NONE, CHECKED_ITEM, [](const QRect& r) { return CheckMark(r) + QPoint(0, 2); }, TEXT},
    {"above the check mark", NONE, CHECKED_ITEM, [](const QRect& r) { return CheckMark(r) - QPoint(0, 1); }, FACE},
    {"below the check mark", NONE, CHECKED_ITEM, [](const QRect& r) { return CheckMark(r) + QPoint(0, 3); }, FACE},
    {"check mark right end", NONE, CHECKED_ITEM, [](const QRect& r) { return CheckMark(r) + QPoint(5, -5); }, TEXT},
    {"highlight outline top left", CHECKED_ITEM, CHECKED_ITEM, [](const QRect& r) { return r.topLeft(); },
     SELECTED_FRAME},
    {"highlight outline bottom right", CHECKED_ITEM, CHECKED_ITEM, [](const QRect& r) { return r.bottomRight(); },
     SELECTED_FRAME},
    {"highlight fill", CHECKED_ITEM, CHECKED_ITEM, [](const QRect& r) { return r.topLeft() + QPoint(2, 2); },
     SELECTED_FILL},
    {"highlighted check mark", CHECKED_ITEM, CHECKED_ITEM, CheckMark, RED},
    {"highlighted submenu arrow", SETTINGS, SETTINGS, ArrowTip, RED},
    {"highlighted disabled item", DISABLED_ITEM, DISABLED_ITEM, [](const QRect& r) { return r.topLeft(); },
     SELECTED_FRAME},
    {"other items keep their face", CHECKED_ITEM, PLAIN_ITEM, [](const QRect& r) { return r.topLeft(); }, FACE},
};

struct TextCase {
  MenuPart Highlighted;
  MenuPart Part;
  QRgb Expected;
};

// Plain text turns red when highlighted, the default item's text is white and the disabled item's
// grey whether highlighted or not.
const TextCase TEXT_CASES[] = {
    {NONE, PLAIN_ITEM, TEXT},      {NONE, DEFAULT_ITEM, WHITE},         {NONE, DISABLED_ITEM, DISABLED},
    {PLAIN_ITEM, PLAIN_ITEM, RED}, {DEFAULT_ITEM, DEFAULT_ITEM, WHITE}, {DISABLED_ITEM, DISABLED_ITEM, DISABLED},
};

// The sum of the channel differences, from 0 for equal colours up to 765.
int Distance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The colour of the text: of the pixels where the text is drawn, the one farthest from the
// item's face (glyph edges blend into the face, their cores do not).
QRgb TextColour(const QImage& image, const QRect& item) {
  // Sampled two pixels in, inside the highlight outline, so a highlighted item gives its fill and
  // not its frame.
  const QRgb face = Pixel(image, item.topLeft() + QPoint(2, 2));
  QRgb strongest = face;
  // The left 22 columns are left out because the check mark is drawn there, as are the right 12
  // and one row at the top and bottom.
  const QRect text = item.adjusted(22, 1, -12, -1);
  for (int y = text.top(); y <= text.bottom(); ++y)
    for (int x = text.left(); x <= text.right(); ++x)
      if (Distance(Pixel(image, {x, y}), face) > Distance(strongest, face)) strongest = Pixel(image, {x, y});
  return strongest;
}

// The first and last column of an item that shows anything but the face.
std::pair<int, int> InkColumns(const QImage& image, const QRect& item) {
  // Starting from the opposite edges means an item with no ink returns first greater than last.
  int first = item.right();
  int last = item.left();
  for (int y = item.top(); y <= item.bottom(); ++y)
    for (int x = item.left(); x <= item.right(); ++x)
      if (Pixel(image, {x, y}) != FACE) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  return {first, last};
}

// The menu's pictures with each highlight the cases ask for.
struct MenuPictures {
  // One picture for each highlight taken, keyed by the highlighted part, with NONE for no
  // highlight.
  std::map<MenuPart, QImage> ByHighlight;
  std::vector<QRect> Items;
  QRect Window;
};

// Geometries are taken once, before any highlight is set. Each grab then draws the menu with one
// action active.
MenuPictures TakePictures(QMenu& menu) {
  MenuPictures pictures;
  const QList<QAction*> actions = menu.actions();
  for (QAction* action : actions) pictures.Items.push_back(menu.actionGeometry(action));
  pictures.Window = menu.rect();
  for (MenuPart highlighted : {NONE, SETTINGS, CHECKED_ITEM, PLAIN_ITEM, DEFAULT_ITEM, DISABLED_ITEM}) {
    // Indexing actions by MenuPart works because the separator is also an action, so action
    // indices match LookRequest's order.
    menu.setActiveAction(highlighted == NONE ? nullptr : actions.at(highlighted));
    pictures.ByHighlight[highlighted] = menu.grab().toImage();
  }
  return pictures;
}

QRect RectOf(const MenuPictures& pictures, MenuPart part) {
  // WINDOW maps to the whole menu; every other part is looked up by its action index.
  return part == WINDOW ? pictures.Window : pictures.Items.at(static_cast<std::size_t>(part));
}

// A picture of the open menu with its submenu, as the screen shows it, kept for a look.
void SaveScreenshot(QMenu& menu, QMenu& submenu) {
  // Both geometries are in screen coordinates, so their union frames the menu and the submenu
  // together.
  const QRect both = menu.geometry().united(submenu.geometry());
  // Grabbing from the screen captures what the window system shows, unlike QWidget::grab, which
  // draws the widget again.
  const QPixmap shot = menu.screen()->grabWindow(0, both.x(), both.y(), both.width(), both.height());
  const QString folder = QStringLiteral(R36_SCREENSHOTS_DIR);
  QDir().mkpath(folder);
  EXPECT_TRUE(shot.save(folder + QStringLiteral("/popup_menu.png"), "PNG"));
}

// The probes run after the menu is closed, on pictures taken while it was open.
TEST(PopupMenuLook, EveryKindOfItemShowsItsLookInThePopupColours) {
  MenuPictures pictures;
  QImage submenuPicture;
  RunWithMenu(LookRequest(), [&](QMenu& menu) {
    pictures = TakePictures(menu);
    QMenu* submenu = menu.actions().at(SETTINGS)->menu();
    // Highlighting the Settings item opens its submenu, which the test then waits for.
    menu.setActiveAction(menu.actions().at(SETTINGS));
    ASSERT_TRUE(QTest::qWaitFor([submenu] { return submenu->isVisible(); }));
    // The screen shows the submenu once the X server has drawn it.
    QTest::qWait(100);
    submenuPicture = submenu->grab().toImage();
    SaveScreenshot(menu, *submenu);
  });
  // Six actions, the separator included.
  ASSERT_EQ(pictures.Items.size(), 6U);
  for (const PixelCase& probe : PIXEL_CASES) {
    const QImage& image = pictures.ByHighlight.at(probe.Highlighted);
    const QPoint at = probe.At(RectOf(pictures, probe.Part));
    EXPECT_EQ(Pixel(image, at), probe.Expected) << probe.Look << " at " << at.x() << "," << at.y();
  }
  for (const TextCase& text : TEXT_CASES) {
    const QImage& image = pictures.ByHighlight.at(text.Highlighted);
    EXPECT_EQ(TextColour(image, RectOf(pictures, text.Part)), text.Expected)
        << "text of item " << text.Part << " with item " << text.Highlighted << " highlighted";
  }
  // The submenu is drawn alike.
  ASSERT_FALSE(submenuPicture.isNull());
  // The submenu's frame and face are checked at its top-left corner and the pixel inside it.
  EXPECT_EQ(Pixel(submenuPicture, {0, 0}), FRAME);
  EXPECT_EQ(Pixel(submenuPicture, {1, 1}), FACE);
}

TEST(PopupMenuLook, ItemsAreMeasuredFromTheirText) {
  MenuPictures pictures;
  RunWithMenu(LookRequest(), [&](QMenu& menu) { pictures = TakePictures(menu); });
  ASSERT_EQ(pictures.Items.size(), 6U);
  // The separator is a fixed eight pixels, whatever the font.
  EXPECT_EQ(pictures.Items[SEPARATOR].height(), 8);
  // Point size 10 is taken to be the size the menu draws with; the default item is measured in
  // bold.
  QFont font(FONT, 10);
  QFont bold = font;
  bold.setBold(true);
  const std::pair<MenuPart, const char*> texts[] = {{SETTINGS, "Settings"},
                                                    {DISABLED_ITEM, "Disabled"},
                                                    {CHECKED_ITEM, "Checked"},
                                                    {DEFAULT_ITEM, "Default"},
                                                    {PLAIN_ITEM, "Plain"}};
  for (const auto& [part, caption] : texts) {
    const QRect item = pictures.Items[part];
    const QFontMetrics metrics(part == DEFAULT_ITEM ? bold : font);
    // Each item is at least 18 pixels tall, and taller when the font needs more than 14.
    EXPECT_GE(item.height(), std::max(18, metrics.height() + 4)) << caption;
    // 47 pixels of margins and marks are added to the caption's width.
    EXPECT_GE(item.width(), metrics.horizontalAdvance(QString::fromUtf8(caption)) + 47) << caption;
  }
  // The text begins 22 pixels into its item; the default item's is bold, so wider.
  const QImage& image = pictures.ByHighlight.at(NONE);
  const QRect plain = pictures.Items[PLAIN_ITEM];
  // The ink starts 22 to 25 pixels in, which allows for a glyph's side bearing.
  const int plainText = InkColumns(image, plain).first - plain.left();
  EXPECT_GE(plainText, 22);
  EXPECT_LE(plainText, 25);
  const auto [defaultFirst, defaultLast] = InkColumns(image, pictures.Items[DEFAULT_ITEM]);
  // The bold caption's ink must be wider than the regular text's bounds by more than two pixels.
  EXPECT_GT(defaultLast - defaultFirst + 1, QFontMetrics(font).boundingRect(QStringLiteral("Default")).width() + 2);
}

TEST(PopupMenuNames, TheMenuIsNamedForScreenReadersByItsControlAndSubmenusByTheirItems) {
  PopupRequest request = LookRequest();
  // The request's title is used as the menu's accessible name.
  request.Title = u"Macro Button2";
  RunWithMenu(request, [](QMenu& menu) {
    EXPECT_EQ(menu.accessibleName(), QStringLiteral("Macro Button2"));
    int submenus = 0;
    for (const QAction* action : menu.actions()) {
      // Only actions with a submenu are checked, and at least one must exist.
      if (action->menu() == nullptr) continue;
      ++submenus;
      EXPECT_EQ(action->menu()->accessibleName(), action->text());
    }
    EXPECT_GT(submenus, 0);
  });
}

// The requested minimum width, and the range the menu's width must fall in: at least AtLeast and
// below Below.
struct WidthCase {
  const char* Label;
  int MinWidth;
  int AtLeast;
  int Below;
};

class PopupMenuWidthTest : public testing::TestWithParam<WidthCase> {};

TEST_P(PopupMenuWidthTest, TopLevelMenuIsAtLeastTheMinimumWidth) {
  PopupRequest request;
  PopupItem submenu = Item(u"B", 0);
  submenu.Children = {Item(u"C", 2)};
  request.Items = {Item(u"A", 1), submenu};
  request.MinWidth = GetParam().MinWidth;
  int width = 0;
  int submenuWidth = 0;
  RunWithMenu(request, [&](QMenu& menu) {
    width = menu.width();
    // The submenu is not open, so its width comes from its size hint.
    submenuWidth = menu.actions().at(1)->menu()->sizeHint().width();
  });
  EXPECT_GE(width, GetParam().AtLeast);
  EXPECT_LT(width, GetParam().Below);
  // Only the menu that opens under the control is widened.
  EXPECT_LT(submenuWidth, 200);
}

// Without a minimum the menu only needs some width below 200; with 200 or 300 it is widened to
// that width, plus less than 20.
INSTANTIATE_TEST_SUITE_P(MinWidths, PopupMenuWidthTest,
                         testing::Values(WidthCase{"None", 0, 1, 200}, WidthCase{"Control200", 200, 200, 220},
                                         WidthCase{"Control300", 300, 300, 320}),
                         [](const testing::TestParamInfo<WidthCase>& param) { return std::string(param.param.Label); });

// Keys sent in order to whichever popup is active, and the tag the menu must answer.
struct AnswerCase {
  const char* Label;
  std::vector<Qt::Key> Keys;
  int Expected;
};

class PopupMenuAnswerTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(PopupMenuAnswerTest, AnswersTheChosenTagAndTellsWhileOpen) {
  std::vector<bool> notices;
  std::vector<bool> noticesWhileOpen;
  const int chosen = RunWithMenu(
      LookRequest(),
      [&](QMenu&) {
        // Copied before any key is sent, so it shows what had been told while the menu stood open.
        noticesWhileOpen = notices;
        for (Qt::Key key : GetParam().Keys) {
          // The active popup is looked up again for each key, because after Right the submenu
          // becomes the active popup.
          QWidget* popup = QApplication::activePopupWidget();
          ASSERT_NE(popup, nullptr) << "the menu closed before key " << key;
          QTest::keyClick(popup, key);
          // Events are processed after each key so the menu reacts before the next key arrives.
          QApplication::processEvents();
        }
      },
      &notices);
  // A dismissed menu answers -1; otherwise the answer is the chosen item's tag.
  EXPECT_EQ(chosen, GetParam().Expected);
  EXPECT_EQ(noticesWhileOpen, std::vector<bool>{true});
  EXPECT_EQ(notices, (std::vector<bool>{true, false}));
}

// Up with nothing highlighted lands on the last item, Plain, tag 5. Down lands on Settings, Right
// opens its submenu, and Return picks Alpha (11), or Beta (12) after a further Down.
INSTANTIATE_TEST_SUITE_P(
    Keys, PopupMenuAnswerTest,
    testing::Values(AnswerCase{"Dismissed", {Qt::Key_Escape}, -1},
                    AnswerCase{"LastItem", {Qt::Key_Up, Qt::Key_Return}, 5},
                    AnswerCase{"SubmenuFirst", {Qt::Key_Down, Qt::Key_Right, Qt::Key_Return}, 11},
                    AnswerCase{"SubmenuSecond", {Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}, 12}),
    [](const testing::TestParamInfo<AnswerCase>& param) { return std::string(param.param.Label); });

}  // namespace
}  // namespace r36
