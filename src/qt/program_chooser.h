#pragma once
// The file chooser for a program to link a profile to: it lists folders and the files the
// user may run, as a Linux desktop's "open with" chooser does, and starts at the program
// linked so far (or the home folder).

#include <QString>
#include <optional>

class QWidget;

namespace r36 {

std::optional<QString> ChooseProgramFile(QWidget* parent, const QString& current);

}  // namespace r36
