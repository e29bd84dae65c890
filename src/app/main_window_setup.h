#pragma once
// What the main window is started with: its folders, the command line and the texts about
// the program. The window's parts read it from the window.

#include <string>

#include "program/command_line.h"
#include "text/languages.h"

namespace r36 {

struct MainWindowSetup {
  std::string SkinsFolder;   // with trailing "/"
  std::string ConfigFolder;  // with trailing "/"
  CommandLineOptions Options;
  std::string ProgramVersion;
  std::u16string WebAddress;  // the maker's web page; empty hides it
  SystemLanguageId SystemLanguage;
};

}  // namespace r36
