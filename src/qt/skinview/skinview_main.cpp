// r36plus-skinview FILE.ini: shows one skin screen with its controls outlined and named,
// reacting to the mouse as the program would, and prints every event a control fires.

#include <QApplication>

#include <cstdio>
#include <iostream>

#include "qt/qt_host.h"
#include "qt/qt_text_renderer.h"
#include "qt/skin_screen_loader.h"
#include "skinview/skin_view_widget.h"

namespace {

constexpr std::uint32_t MASK_KEY_COLOUR = 0xFFFFFF;

const char* KindName(r36::SkinKind kind) {
  switch (kind) {
    case r36::skCheck: return "check";
    case r36::skColor: return "colour";
    case r36::skSpin: return "spin";
    case r36::skSlider: return "slider";
    case r36::skProgress: return "progress";
    case r36::skPicture: return "picture";
    default: return "button";
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: r36plus-skinview FILE.ini\n";
    return 2;
  }
  auto screen = r36::LoadSkinScreen(argv[1]);
  if (!screen) {
    std::cerr << "r36plus-skinview: " << screen.ErrorText() << '\n';
    return 1;
  }
  r36::QtHost host;
  r36::QtTextRenderer text;
  r36::SkinViewWidget window;
  window.setWindowTitle(QString::fromLocal8Bit(argv[1]));
  r36::SkinEnvironment environment;
  environment.TimerHost = &host;
  environment.Owner = &window;
  environment.Text = &text;
  environment.Handler = [](r36::TSkin&, r36::TSkinButton& button) {
    std::cout << button.Name << ": " << KindName(button.Kind) << " event" << std::endl;
  };
  const std::string maskFile = screen.Value().File.Pictures.Mask;
  auto skin = r36::TSkin::Create(std::move(screen.Value().File), std::move(screen.Value().Pictures),
                                 std::move(environment));
  if (!skin) {
    std::cerr << "r36plus-skinview: " << skin.ErrorText() << '\n';
    return 1;
  }
  window.AttachSkin(skin.Value().get());
  window.ShowControls(skin.Value().get());
  if (!maskFile.empty()) window.ApplyMaskFile(maskFile, MASK_KEY_COLOUR);
  window.show();
  const int result = QApplication::exec();
  window.AttachSkin(nullptr);
  window.ShowControls(nullptr);
  return result;
}
