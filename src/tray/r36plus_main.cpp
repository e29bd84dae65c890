// r36plus: the tray program. Reads its words, keeps to one instance per user, creates the
// main window with its keyboard object and runs until "Exit" or a close request.
//
// Its words and options: tray/start_arguments.cpp.

#include <QApplication>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/folders.h"
#include "app/main_screen.h"
#include "app/main_window.h"
#include "base/heap_pages.h"
#include "base/private_folder.h"
#include "base/system_helpers.h"
#include "base/utf.h"
#include "drivers/device_classes.h"
#include "drivers/light_test/light_test_device.h"
#include "platform/linux/hidraw_controller.h"
#include "platform/linux/instance_decision.h"
#include "platform/linux/single_instance.h"
#include "qt/font_database_warm_up.h"
#include "qt/qt_host.h"
#include "skin/skin_screen_preload.h"
#include "text/system_language.h"
#include "tray/qt_shell.h"
#include "tray/start_arguments.h"
#include "tray/unconfigured_notice.h"
#include "tray/virtual_keyboard_session.h"

namespace r36 {
namespace {

constexpr const char* VIRTUAL_STATE_FILE = "virtual-keyboard.bin";

// The skin files every start builds: the main screen and each device class's page.
std::vector<std::filesystem::path> StartScreens(const std::string& skinsFolder) {
  std::vector<std::filesystem::path> files{std::filesystem::path(skinsFolder) / MAIN_SKIN_FILE};
  for (const DeviceClass& device : DeviceClasses())
    if (!device.PageSkinFile.empty()) files.push_back(std::filesystem::path(skinsFolder) / device.PageSkinFile);
  return files;
}

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// An exception that no handler takes (one thrown where the event loop cannot pass it on)
// ends the program: it is named first, so that the end is never silent.
[[noreturn]] void SayWhyBeforeTheEnd() {
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& error) {
      std::cerr << "r36plus: unexpected failure: " << error.what() << std::endl;
    } catch (...) {
      std::cerr << "r36plus: unexpected failure" << std::endl;
    }
  }
  std::abort();
}

// Hands requests of later starts to the window, and tells a "Destroy" start whether the
// window ends now or after the firmware update it runs.
void ListenForRequests(QtHost& host, SingleInstance& instance, TForm1& window) {
  host.watchFd(instance.ListenFd(), [&instance, &window] {
    instance.HandleReadable([&window](std::uint32_t message, std::uint32_t code) -> std::optional<std::uint32_t> {
      window.PostMessage(message, code, REQUEST_MARKER);
      if (message != MSG_CLOSE_REQUEST) return std::nullopt;
      return window.FirmwareUpdateRunning() ? REPLY_AFTER_UPDATE : REPLY_ENDING;
    });
  });
}

int Run(int argc, char** argv) {
  SetUpHeap();
  const StartArguments words = ReadStartArguments(std::vector<std::string>(argv + 1, argv + argc));
  switch (words.What) {
    case StartArguments::Action::HELP:
      std::cout << START_USAGE;
      return 0;
    case StartArguments::Action::VERSION:
      std::cout << "r36plus " << GetFileVersionText() << "\n";
      return 0;
    case StartArguments::Action::USAGE_ERROR:
      std::cerr << "r36plus: " << words.Error << "\n" << START_USAGE;
      return 2;
    case StartArguments::Action::RUN:
      break;
  }
  if (!HasDisplay()) {
    std::cerr << "r36plus: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); r36ctl works without one\n";
    return 1;
  }
  const FolderEnvironment folders = SystemFolderEnvironment();
  const std::string skinsFolder = SkinsFolder(folders);
  // The screens decode while the toolkit starts.
  const SkinScreenPreload preload(StartScreens(skinsFolder));
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("R36 Plus"));
  const FontDatabaseWarmUp fonts;
  application.setQuitOnLastWindowClosed(false);
  std::vector<std::string_view> views(words.Words.begin(), words.Words.end());
  CommandLineOptions options = ParseCommandLine(views);

  SingleInstance instance;
  const InstanceDecision decision = DecideInstance(instance, options, std::cerr);
  if (decision != InstanceDecision::RUN) return decision == InstanceDecision::QUIT ? 0 : 1;
  options.DeleteConfigOnExit = false;

  const std::string configFolder = ConfigFolder(folders);
  if (configFolder.empty()) {
    std::cerr << "r36plus: no configuration folder (set HOME, XDG_CONFIG_HOME or R36PLUS_CONFIG_DIR)\n";
    return 1;
  }
  if (const std::string tightened = MakeFolderPrivate(configFolder); !tightened.empty())
    std::cerr << "r36plus: " << tightened << "\n";

  QtHost host;
  std::unique_ptr<VirtualKeyboardSession> virtualKeyboard;
  std::unique_ptr<HidrawController> hidraw;
  HidController* controller = nullptr;
  if (words.Virtual) {
    const std::string state = words.VirtualState.empty() ? configFolder + VIRTUAL_STATE_FILE : words.VirtualState;
    auto opened = VirtualKeyboardSession::Open(host, state, words.VirtualIds);
    if (!opened) {
      std::cerr << "r36plus: " << opened.ErrorText() << "\n";
      return 1;
    }
    virtualKeyboard = std::move(opened).Value();
    if (!words.VirtualControl.empty()) {
      if (Status listening = virtualKeyboard->ListenOn(words.VirtualControl); !listening) {
        std::cerr << "r36plus: " << listening.ErrorText() << "\n";
        return 1;
      }
    }
    if (!words.VirtualLight.empty()) virtualKeyboard->AddLightDevice(words.VirtualLight);
    controller = &virtualKeyboard->Controller();
  } else {
    hidraw = std::make_unique<HidrawController>(host);
    controller = hidraw.get();
  }

  const std::filesystem::path iconFolder = folders.ProgramFolder;
  QtShell shell(
      host, skinsFolder,
      std::filesystem::exists(iconFolder / "Icon.ico") ? iconFolder : std::filesystem::path(folders.DataFolder),
      configFolder);
  Languages languages;
  SetActiveLanguages(&languages);
  MainWindowSetup setup{
      skinsFolder, configFolder, options, GetFileVersionText(), Utf8ToUtf16(R36_WEB_ADDRESS), SystemDefaultLanguage()};
  auto window = std::make_unique<TForm1>(host, *controller, shell, languages, setup);
  shell.SetWindow(window.get());
  std::vector<std::string> refusedIds;
  const DeviceIdsRegistry ids =
      LoadDeviceIds(IdsFiles(folders.DataFolder, SYSTEM_IDS_FOLDER, configFolder), refusedIds);
  for (const std::string& line : refusedIds) std::cerr << "r36plus: ids file refused: " << line << "\n";
  std::vector<std::unique_ptr<TClassDevice>> devices = CreateDevices(host, *controller, *window, configFolder, ids);
  if (!words.VirtualLight.empty())
    devices.push_back(std::make_unique<TClassDeviceLightTest>(host, *controller, *window, configFolder));
  if (!window->Construct(std::move(devices))) return 1;
  // The message box says it on standard error too.
  UnconfiguredNotice unconfigured(*controller, hidraw.get(), ids, [&host, &window](const std::string& hint) {
    host.post([&window, hint] { window->ShowErrorMessage(Utf8ToUtf16(hint)); });
  });
  // After the window has taken the change, so that a keyboard it uses is not named.
  controller->OnDeviceChange = [windowChange = controller->OnDeviceChange, &unconfigured] {
    if (windowChange) windowChange();
    unconfigured.Check();
  };
  if (instance.ListenFd() >= 0) ListenForRequests(host, instance, *window);
  window->AfterFormsStart();
  ReturnFreeHeapPages();

  application.exec();
  window->FormDestroy();
  window.reset();
  SetActiveLanguages(nullptr);
  if (virtualKeyboard) {
    if (Status saved = virtualKeyboard->Save(); !saved) std::cerr << "r36plus: " << saved.ErrorText() << "\n";
  }
  return 0;
}

}  // namespace
}  // namespace r36

int main(int argc, char** argv) {
  std::set_terminate(r36::SayWhyBeforeTheEnd);
  try {
    return r36::Run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "r36plus: " << error.what() << "\n";
  } catch (...) {
    std::cerr << "r36plus: unexpected failure\n";
  }
  return 1;
}
