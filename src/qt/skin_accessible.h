#pragma once
// Skin windows and their controls for screen readers, through Qt's accessibility (AT-SPI on
// Linux): a skin window is a window (or, inside another, a pane) named by its title caption,
// with its controls as children after its widgets; each control tells its role, name,
// states and value, and offers its actions (press, toggle, increase, decrease).

namespace r36 {

// Installs the factory that gives skin windows their accessible objects; once is enough.
void InstallSkinAccessibility();

}  // namespace r36
