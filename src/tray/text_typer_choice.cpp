#include "tray/text_typer_choice.h"

#include "platform/x11/x11_text_typer.h"

namespace r36 {

TextTyperChoice ChooseTextTyper() { return {std::make_unique<X11TextTyper>(), {}}; }

}  // namespace r36
