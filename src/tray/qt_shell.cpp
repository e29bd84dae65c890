/*
 * Implements ShellPlatform on Qt with a MainWindowWidget and its child SkinWidget pages, a
 * TrayIcon, three DialogWindows and a text typer chosen at start. The dialogs ask for a fresh
 * dialog context and for popup menus through callbacks. SetWindow installs the callbacks that send
 * widget and tray events to TForm1, and each does nothing while window_ is null. The window watch
 * opens on demand, its descriptor is watched through QtHost, and each new window's program goes to
 * the profiles. Notices about the tray, typing and the watch go to stderr and to the tray's
 * balloon or a non-modal message box, each told once.
 */
#include "tray/qt_shell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMessageBox>
#include <QScreen>

#include <iostream>
#include <utility>

#include "app/main_window.h"
#include "base/utf.h"
#include "platform/linux/program_launcher.h"
#include "platform/linux/window_watch.h"
#include "platform/x11/x11_system_key_names.h"
#include "qt/message_box.h"
#include "qt/popup_menu.h"
#include "qt/program_chooser.h"
#include "qt/text_entry_dialog.h"
#include "text/main_settings.h"
#include "tray/dialog_keys.h"
#include "tray/session_window_watch.h"
#include "tray/text_typer_choice.h"

namespace r36 {

namespace {

constexpr std::uint32_t WHITE_KEY = 0xFFFFFF;
// How long after typing the keyboard mapping keeps the keys the typer remapped.
constexpr std::uint32_t KEY_MAPPING_RESTORE_MS = 1000;

QString ToQString(std::u16string_view text) {
  // Built from pointer and length, so the view needs no terminator.
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The main window: closing it asks the program, which hides it to the tray unless the
// program is ending.
class MainWindowWidget : public SkinWidget {
 public:
  std::function<void()> OnClose;
  bool Closing = false;

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Quit sets Closing so its close goes through, and before SetWindow there is no OnClose, so
    // the window closes normally; otherwise the close is refused and the program decides.
    if (Closing || !OnClose) return event->accept();
    event->ignore();
    OnClose();
  }
};

}  // namespace

// The dialog lambdas call DialogContext each time a dialog asks, so they see fontFace_ and window_
// as they are then, not as they were at construction.
QtShell::QtShell(QtHost& host, std::string skinsFolder, const std::filesystem::path& iconFolder,
                 std::filesystem::path configFolder)
    : host_(host),
      skinsFolder_(std::move(skinsFolder)),
      configFolder_(std::move(configFolder)),
      main_(std::make_unique<MainWindowWidget>()),
      tray_(iconFolder),
      setup_([this] { return DialogContext(); }, [this](const PopupRequest& request) { return PopupMenu(request); },
             PassKeyToDialog),
      update_([this] { return DialogContext(); }, [this](const PopupRequest& request) { return PopupMenu(request); }),
      edit_([this] { return DialogContext(); }, [this](const PopupRequest& request) { return PopupMenu(request); }) {
  main_->setWindowTitle(QStringLiteral("R36 Plus"));
  if (!tray_.NormalIcon().isNull()) main_->setWindowIcon(tray_.NormalIcon());
  // Key names come only from the X11 platform; elsewhere SystemKeyNameSource gives null.
  if (QGuiApplication::platformName() == QStringLiteral("xcb")) keyNames_ = std::make_unique<X11SystemKeyNames>();
  TextTyperChoice typing = ChooseTextTyper();
  typer_ = std::move(typing.Typer);
  typingLimit_ = std::move(typing.Limit);
}

QtShell::~QtShell() {
  // The timer's callback uses this, so it is stopped first. Pages Qt has already deleted are null
  // QPointers, and deleting null does nothing.
  if (restoreTimer_) host_.stopTimer(*restoreTimer_);
  SetForegroundWatchActive(false);
  for (auto& page : pages_) delete page.data();
}

void QtShell::SetWindow(TForm1* window) {
  window_ = window;
  auto* main = static_cast<MainWindowWidget*>(main_.get());
  main->OnClose = [this] {
    if (window_ != nullptr) window_->FormClose();
  };
  main_->SetMovedHandler([this] {
    // Moves are posted to the window as a message rather than handled inside the widget's event.
    if (window_ != nullptr) window_->PostMessage(MSG_WINDOW_MOVED, REQUEST_NORMAL, REQUEST_MARKER);
  });
  tray_.OnConfig = [this] {
    if (window_ != nullptr) window_->ConfigClick();
  };
  tray_.OnExit = [this] {
    if (window_ != nullptr) window_->ExitClick();
  };
}

void QtShell::ShowMainWindow() {
  // Clears only the minimised bit, so a maximised window comes back maximised.
  main_->setWindowState(main_->windowState() & ~Qt::WindowMinimized);
  main_->show();
  main_->raise();
  main_->activateWindow();
}

// Without a tray, a hidden window could only come back by a second start; it goes to the
// task bar instead.
void QtShell::HideMainWindow() {
  if (tray_.Available() || !main_->isVisible()) return main_->hide();
  main_->showMinimized();
  TellNoTray();
}

void QtShell::TellNoTray() {
  if (noTrayTold_) return;
  noTrayTold_ = true;
  const QString text = QStringLiteral(
      "This desktop has no system tray, so R36 Plus cannot hide there. Closing its "
      "window minimises it; starting R36 Plus again brings the window back.");
  std::cerr << "r36plus: " << text.toStdString() << "\n";
  // The box is not modal and deletes itself when closed, so HideMainWindow returns at once.
  auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("R36 Plus: no system tray"), text);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->show();
}

bool QtShell::MainWindowShown() const { return main_->isVisible(); }

bool QtShell::MainWindowInForeground() const { return main_->isActiveWindow(); }

void QtShell::MinimiseMainWindow() { main_->showMinimized(); }

SkinRect QtShell::MainWindowRect() const {
  const QRect frame = main_->frameGeometry();
  // Right and bottom are one past the frame: left 100 and width 300 give right 400.
  return {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
}

void QtShell::SetWindowBusy(bool busy) {
  // Disabling the main widget also blocks input to its pages, which are its children.
  main_->setEnabled(!busy);
  if (busy)
    main_->setCursor(Qt::WaitCursor);
  else
    main_->unsetCursor();
}

SkinEnvironment QtShell::MainSkinEnvironment() { return {&host_, main_.get(), &text_, {}}; }

SkinEnvironment QtShell::PageSkinEnvironment(int x, int y) {
  // Each page is a child of the main widget and is kept in pages_ for ForgetPages and the
  // destructor. It stays pendingPage_ until AttachPage binds its skin, so a second call before
  // AttachPage leaves the earlier page without a skin.
  auto* page = new SkinWidget(main_.get());
  page->move(x, y);
  page->show();
  pages_.push_back(page);
  pendingPage_ = page;
  return {&host_, page, &text_, {}};
}

void QtShell::AttachPage(TSkin& page) {
  // Nothing happens when no page is pending or the pending page was already deleted.
  if (pendingPage_.isNull()) return;
  pendingPage_->AttachSkin(&page);
  pendingPage_ = nullptr;
}

void QtShell::PlaceMainWindow(TSkin& mainSkin) {
  main_->AttachSkin(&mainSkin);
  QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the window is placed in an empty area.
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
  main_->PlaceWindow(area, true, WHITE_KEY);
}

void QtShell::ForgetPages() {
  main_->AttachSkin(nullptr);
  // The screens are destroyed after this; their windows go once the loop runs again.
  for (auto& page : pages_) {
    // Skips pages that Qt has already deleted.
    if (page.isNull()) continue;
    page->AttachSkin(nullptr);
    page->hide();
    page->deleteLater();
  }
  pages_.clear();
  pendingPage_ = nullptr;
}

const SystemKeyNames* QtShell::SystemKeyNameSource() const { return keyNames_.get(); }

bool QtShell::FontInstalled(const std::string& face) const {
  // Matches the family name ignoring case, so any capitalisation of the face counts.
  return QFontDatabase::families().contains(QString::fromStdString(face), Qt::CaseInsensitive);
}

void QtShell::SetTrayTexts(const std::u16string& config, const std::u16string& exit) {
  tray_.SetTexts(ToQString(config), ToQString(exit));
}

int QtShell::PopupMenu(const PopupRequest& request) {
  // The callback tells the window when a menu opens and when it closes.
  return RunPopupMenu(request, fontFace_, main_.get(), [this](bool open) {
    if (window_ != nullptr) window_->SetPopupOpen(open);
  });
}

SkinDialogContext QtShell::DialogContext() {
  SkinDialogContext context;
  context.SkinsFolder = skinsFolder_;
  context.TimerHost = &host_;
  context.Text = &text_;
  context.FontFace = fontFace_;
  context.Owner = main_.get();
  // Reads the window's geometry when called, giving an empty rectangle while the window is hidden.
  context.MainWindowRect = [this] {
    const SkinRect r = MainWindowRect();
    return MainWindowShown() ? QRect(r.Left, r.Top, r.Width(), r.Height()) : QRect();
  };
  // Captures window_ by value, so a context made before SetWindow never notifies.
  context.ModalNotify = [window = window_](bool open) {
    if (window != nullptr) window->ModalDialogOpen(open);
  };
  return context;
}

int QtShell::ShowMessageBox(const std::string& skinFile, const std::u16string& message, const std::u16string& title,
                            const std::u16string& secondMessage) {
  return r36::ShowMessageBox(DialogContext(), skinFile, message, title, secondMessage);
}

int QtShell::EditText(TextEntryRequest& request) { return r36::EditText(DialogContext(), request); }

std::optional<std::filesystem::path> QtShell::ChooseProfileFile(const ProfileFileRequest& request) {
  const QString extension = QString::fromStdString(request.Extension);
  const QString filter = ToQString(request.Description) + QStringLiteral(" (*") + extension + QStringLiteral(")");
  const QString folder = QString::fromStdString(request.Folder.string());
  QString chosen;
  if (request.Save) {
    // The suggestion is the folder and name plus the extension. A chosen name without the
    // extension, in any case, gets it appended: with extension .ext, "a" becomes "a.ext" while
    // "a.EXT" stays.
    const QString suggested = folder + QLatin1Char('/') + ToQString(request.FileName) + extension;
    chosen = QFileDialog::getSaveFileName(main_.get(), QString(), suggested, filter);
    if (!chosen.isEmpty() && !chosen.endsWith(extension, Qt::CaseInsensitive)) chosen += extension;
  } else {
    chosen = QFileDialog::getOpenFileName(main_.get(), QString(), folder, filter);
  }
  if (chosen.isEmpty()) return std::nullopt;
  return std::filesystem::path(chosen.toStdString());
}

// Firmware files carry their version in the name; the pattern offers the device's releases
// with either case of the extension.
std::optional<std::filesystem::path> QtShell::ChooseFirmwareFile(const std::u16string& caption,
                                                                 const std::string& pattern) {
  // An empty pattern offers every file; with pattern "v1" and caption "Firmware" the filter reads
  // "Firmware (v1.hex v1.HEX)".
  const QString name = QString::fromStdString(pattern.empty() ? std::string("*") : pattern);
  const QString filter =
      ToQString(caption) + QStringLiteral(" (") + name + QStringLiteral(".hex ") + name + QStringLiteral(".HEX)");
  const QString chosen = QFileDialog::getOpenFileName(update_.Window(), QString(), QString(), filter);
  if (chosen.isEmpty()) return std::nullopt;
  return std::filesystem::path(chosen.toStdString());
}

std::optional<std::filesystem::path> QtShell::ChooseProgramFile(const std::u16string& current) {
  const auto chosen = r36::ChooseProgramFile(edit_.Window(), ToQString(current));
  if (!chosen) return std::nullopt;
  return std::filesystem::path(chosen->toStdString());
}

std::optional<std::filesystem::path> QtShell::ChooseFolder() {
  const QString chosen = QFileDialog::getExistingDirectory(update_.Window());
  if (chosen.isEmpty()) return std::nullopt;
  return std::filesystem::path(chosen.toStdString());
}

void QtShell::ShowPlainMessage(const std::u16string& text) {
  std::cerr << "r36plus: " << Utf16ToUtf8(text) << "\n";
  QMessageBox::warning(main_.get(), QStringLiteral("R36 Plus"), ToQString(text));
}

void QtShell::OpenPath(const std::u16string& path) {
  // A launch failure is only logged.
  if (Status started = LaunchProgram(Utf16ToUtf8(path)); !started)
    std::cerr << "r36plus: " << started.ErrorText() << "\n";
}

void QtShell::TypeText(const std::u16string& text) {
  // The limit is told with the first text only, then cleared.
  if (!typingLimit_.empty()) {
    std::cerr << "r36plus: " << typingLimit_ << "\n";
    ShowTypingLimit(QString::fromStdString(typingLimit_));
    typingLimit_.clear();
  }
  if (Status typed = typer_->TypeText(text); !typed) std::cerr << "r36plus: " << typed.ErrorText() << "\n";
  // The timer starts only when the typer holds remapped keys and no timer is running, so texts
  // typed within the second do not push the restore back.
  if (!typer_->MappingPending() || restoreTimer_) return;
  // The receiving program looks the remapped keys up when it handles them, which may be
  // later than now; the keyboard mapping gets its spare keys back a while after.
  restoreTimer_ = host_.startTimer(KEY_MAPPING_RESTORE_MS, [this] {
    // The timer is stopped by its own callback, so it fires once.
    host_.stopTimer(*restoreTimer_);
    restoreTimer_.reset();
    if (typer_) typer_->RestoreKeyboardMapping();
  });
}

// In the tray's balloon, or without a tray in a message of its own that does not wait.
void QtShell::ShowTypingLimit(const QString& text) {
  if (tray_.Available()) return tray_.ShowMessage(text);
  auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("R36 Plus: typing texts"), text);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->show();
}

void QtShell::SetForegroundWatchActive(bool active) {
  // Opening again while a watch runs does nothing; a failed open keeps its reason and tells it to
  // a user who wants switching.
  if (!active) return StopWatch();
  if (watch_) return;
  SessionWindowWatch opened = OpenSessionWindowWatch();
  if (!opened.Watch) return WatchUnavailable(opened.Text);
  watchUnavailable_.clear();
  // The running watch's text is printed once for each distinct text, across reopenings.
  if (watchRunningTold_ != opened.Text) std::cerr << "r36plus: " << opened.Text << "\n";
  watchRunningTold_ = opened.Text;
  watch_ = std::move(opened.Watch);
  watchNotice_ = std::move(opened.Notice);
  TellWatchNotice();
  watchFd_ = host_.watchFd(watch_->ConnectionFd(), [this] { OnWatchReadable(); });
  // Opening talked to the server, which may have queued events already.
  OnWatchReadable();
}

void QtShell::StopWatch() {
  // The descriptor comes from the watch, so it is unwatched before the watch is destroyed.
  if (watchFd_) host_.unwatchFd(*watchFd_);
  watchFd_.reset();
  watch_.reset();
  watchNotice_ = {};
}

void QtShell::WatchUnavailable(const std::string& reason) {
  watchUnavailable_ = reason;
  TellWatchUnavailable();
}

// Saves replace files by renaming (see WriteFileAtomic), which the folder's own watch sees.
void QtShell::WatchFolder(const std::filesystem::path& folder, std::function<void()> changed) {
  // Any earlier watch ends first; an empty callback leaves no folder watched.
  folderWatch_.reset();
  if (!changed) return;
  folderWatch_ = std::make_unique<QFileSystemWatcher>(QStringList{QString::fromStdString(folder.string())});
  QObject::connect(folderWatch_.get(), &QFileSystemWatcher::directoryChanged,
                   [changed = std::move(changed)](const QString&) { changed(); });
}

void QtShell::SetAutoSwitchWanted(bool wanted) {
  // Turning switching on tells any pending reason or notice at once.
  autoSwitchWanted_ = wanted;
  TellWatchUnavailable();
  TellWatchNotice();
}

// Said once, in the tray's balloon, and only to a user who linked a profile with switching
// on, so that they know why it does not switch.
void QtShell::TellWatchUnavailable() {
  // Compared with the last reason told, so a new reason is still told after an earlier one.
  if (!autoSwitchWanted_ || watchUnavailable_.empty() || watchUnavailableTold_ == watchUnavailable_) return;
  watchUnavailableTold_ = watchUnavailable_;
  std::cerr << "r36plus: " << watchUnavailable_ << "\n";
  tray_.ShowMessage(QString::fromStdString(watchUnavailable_));
}

// Said to a user who linked a profile with switching on, and never again about the same
// thing: the configuration keeps what it was about.
void QtShell::TellWatchNotice() {
  if (!autoSwitchWanted_ || watchNotice_.Text.empty()) return;
  // The notice is taken out of watchNotice_ first, so each opened watch offers it at most once.
  // The saved value for Key decides whether it was already given, and a save failure is only
  // logged.
  const OnceNotice notice = std::exchange(watchNotice_, {});
  if (ReadNoticeGiven(configFolder_, notice.Key) == notice.About) return;
  std::cerr << "r36plus: " << notice.Text << "\n";
  tray_.ShowMessage(QString::fromStdString(notice.Text));
  if (Status saved = SaveNoticeGiven(configFolder_, notice.Key, notice.About); !saved)
    std::cerr << "r36plus: " << saved.ErrorText() << "\n";
}

void QtShell::OnWatchReadable() {
  if (!watch_) return;
  const bool open = watch_->ProcessPending([this](const std::string& programPath) {
    if (window_ != nullptr) window_->Profiles().OnNewTopLevelWindow(Utf8ToUtf16(programPath));
  });
  // ProcessPending returns false once the connection has closed; the watch is then dropped and the
  // reason told.
  if (open) return;
  StopWatch();
  WatchUnavailable("Automatic profile switching has stopped: the display server ended the connection.");
}

void QtShell::Quit() {
  // Closing makes any later close event go through instead of asking the program.
  static_cast<MainWindowWidget*>(main_.get())->Closing = true;
  main_->hide();
  QApplication::quit();
}

}  // namespace r36
