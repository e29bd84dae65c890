// r36plus-skinview FILE.ini [--screenshot OUT.png]: shows one skin screen with its controls
// outlined and named, reacting to the mouse as the program would, and prints every event a
// control fires. With --screenshot it writes what the window would show to OUT.png instead
// and exits without opening the window.

#include <QApplication>

#include <cstdio>
#include <iostream>
#include <string>

#include "qt/qt_host.h"
#include "qt/qt_text_renderer.h"
#include "qt/skinview/skin_view_widget.h"
#include "skin/skin_screen_loader.h"

namespace {

constexpr std::uint32_t MASK_KEY_COLOUR = 0xFFFFFF;

const char* KindName(r36::SkinKind kind) {
  switch (kind) {
    case r36::skCheck:
      return "check";
    case r36::skColor:
      return "colour";
    case r36::skSpin:
      return "spin";
    case r36::skSlider:
      return "slider";
    case r36::skProgress:
      return "progress";
    case r36::skPicture:
      return "picture";
    default:
      return "button";
  }
}

struct Options {
  const char* IniFile = nullptr;
  const char* ScreenshotFile = nullptr;
};

// Accepts the INI file and an optional --screenshot OUT.png in either order.
bool ParseOptions(int argc, char** argv, Options& options) {
  for (int index = 1; index < argc; ++index) {
    const std::string argument = argv[index];
    if (argument == "--screenshot") {
      if (index + 1 >= argc || options.ScreenshotFile != nullptr) return false;
      options.ScreenshotFile = argv[++index];
    } else if (options.IniFile == nullptr && !argument.starts_with("--")) {
      options.IniFile = argv[index];
    } else {
      return false;
    }
  }
  return options.IniFile != nullptr;
}

// Renders the window off screen, outlines and names included, without showing it.
int SaveScreenshot(QWidget& window, const char* file) {
  if (!window.grab().save(QString::fromLocal8Bit(file), "PNG")) {
    std::cerr << "r36plus-skinview: cannot write " << file << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << "usage: r36plus-skinview FILE.ini [--screenshot OUT.png]\n";
    return 2;
  }
  auto screen = r36::LoadSkinScreen(options.IniFile);
  if (!screen) {
    std::cerr << "r36plus-skinview: " << screen.ErrorText() << '\n';
    return 1;
  }
  r36::QtHost host;
  r36::QtTextRenderer text;
  r36::SkinViewWidget window;
  window.setWindowTitle(QString::fromLocal8Bit(options.IniFile));
  r36::SkinEnvironment environment;
  environment.TimerHost = &host;
  environment.Owner = &window;
  environment.Text = &text;
  environment.Handler = [](r36::TSkin&, r36::TSkinButton& button) {
    std::cout << button.Name << ": " << KindName(button.Kind) << " event" << std::endl;
  };
  const std::string maskFile = screen.Value().File.Pictures.Mask;
  auto skin =
      r36::TSkin::Create(std::move(screen.Value().File), std::move(screen.Value().Pictures), std::move(environment));
  if (!skin) {
    std::cerr << "r36plus-skinview: " << skin.ErrorText() << '\n';
    return 1;
  }
  window.AttachSkin(skin.Value().get());
  window.ShowControls(skin.Value().get());
  if (!maskFile.empty()) window.ApplyMaskFile(maskFile, MASK_KEY_COLOUR);
  int result = 0;
  if (options.ScreenshotFile != nullptr) {
    result = SaveScreenshot(window, options.ScreenshotFile);
  } else {
    window.show();
    result = QApplication::exec();
  }
  window.AttachSkin(nullptr);
  window.ShowControls(nullptr);
  return result;
}
