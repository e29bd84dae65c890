/*
 * Finds the names of the user's XKB layout in desktop or system settings. SystemKeyboardLayout
 * uses XDG_CURRENT_DESKTOP to pick a source: it asks GNOME through gsettings, or reads KDE's
 * kxkbrc. When that yields nothing it falls back to /etc/default/keyboard, and finally to "us".
 * Each source has a parser that takes only text, so the parsers can be used without the files or
 * commands.
 */
#include "platform/uinput/system_layout.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/ini_file.h"

namespace r36 {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  // Strips spaces, tabs and carriage returns from both ends; text that is all blank gives an empty
  // view.
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Takes the first comma-separated entry, trimmed, so " de , us" gives "de"; text without a comma
// is taken whole.
std::string FirstOfList(std::string_view list) { return std::string(Trimmed(list.substr(0, list.find(',')))); }

// The quoted strings of a GVariant text, in order: 'a', "b", with backslash escapes.
std::vector<std::string> QuotedStrings(std::string_view text) {
  std::vector<std::string> strings;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char quote = text[i];
    if (quote != '\'' && quote != '"') continue;
    std::string value;
    // A backslash makes the next character count as is; a quote that is never closed takes the
    // rest of the text as its string.
    for (++i; i < text.size() && text[i] != quote; ++i) {
      if (text[i] == '\\' && i + 1 < text.size()) ++i;
      value += text[i];
    }
    strings.push_back(std::move(value));
  }
  return strings;
}

std::string ReadFile(const std::filesystem::path& path) {
  // A file that cannot be opened yields an empty string, in which the parsers find no layout.
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// What a command prints, empty when it cannot run.
std::string CommandOutput(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string output;
  std::array<char, 512> buffer;
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) output += buffer.data();
  pclose(pipe);
  return output;
}

std::filesystem::path ConfigFolder() {
  // XDG_CONFIG_HOME counts only when it is an absolute path; otherwise $HOME/.config is used, or a
  // relative .config when HOME is unset.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') return config;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : "") / ".config";
}

bool DesktopIs(std::string_view name) {
  const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
  // This is a substring test, so "ubuntu:GNOME" matches GNOME.
  return desktops != nullptr && std::string_view(desktops).find(name) != std::string_view::npos;
}

}  // namespace

std::optional<KeyboardLayoutNames> ParseDefaultKeyboard(std::string_view text) {
  KeyboardLayoutNames names;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    const std::string_view trimmed = Trimmed(line);
    const auto equals = trimmed.find('=');
    if (trimmed.empty() || trimmed[0] == '#' || equals == std::string_view::npos) continue;
    const std::string_view key = Trimmed(trimmed.substr(0, equals));
    std::string_view value = Trimmed(trimmed.substr(equals + 1));
    // Only a matching pair of quotes is stripped: "de" and 'de' both give de, while "de' stays as
    // it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    if (key == "XKBLAYOUT") names.Layout = FirstOfList(value);
    if (key == "XKBVARIANT") names.Variant = FirstOfList(value);
    // Options keep the whole comma list, whereas layout and variant keep only their first entry.
    if (key == "XKBOPTIONS") names.Options = std::string(value);
  }
  if (names.Layout.empty()) return std::nullopt;
  return names;
}

std::optional<KeyboardLayoutNames> ParseGnomeInputSources(std::string_view sources, std::string_view xkbOptions) {
  const std::vector<std::string> pairs = QuotedStrings(sources);
  // The strings come in (type, id) pairs, so "[('ibus', 'anthy'), ('xkb', 'de+nodeadkeys')]" skips
  // the ibus pair and takes de+nodeadkeys.
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    if (pairs[i] != "xkb" || pairs[i + 1].empty()) continue;
    const std::string& id = pairs[i + 1];
    const auto plus = id.find('+');
    // "de+nodeadkeys" splits into layout de and variant nodeadkeys; an id without '+' gives an
    // empty variant.
    KeyboardLayoutNames names{id.substr(0, plus), plus == std::string::npos ? "" : id.substr(plus + 1), ""};
    for (const std::string& option : QuotedStrings(xkbOptions)) {
      names.Options += (names.Options.empty() ? "" : ",") + option;
    }
    return names;
  }
  return std::nullopt;
}

std::optional<KeyboardLayoutNames> ParseKxkbrc(std::string_view text) {
  const IniFile ini = IniFile::FromText(text);
  // Anything but exactly "true", a missing key included, yields nothing.
  if (ini.ReadString("Layout", "Use", "false") != "true") return std::nullopt;
  KeyboardLayoutNames names{FirstOfList(ini.ReadString("Layout", "LayoutList", "")),
                            FirstOfList(ini.ReadString("Layout", "VariantList", "")),
                            ini.ReadString("Layout", "Options", "")};
  if (names.Layout.empty()) return std::nullopt;
  return names;
}

KeyboardLayoutNames SystemKeyboardLayout() {
  std::optional<KeyboardLayoutNames> names;
  if (DesktopIs("GNOME")) {
    names =
        ParseGnomeInputSources(CommandOutput("gsettings get org.gnome.desktop.input-sources sources 2>/dev/null"),
                               CommandOutput("gsettings get org.gnome.desktop.input-sources xkb-options 2>/dev/null"));
  } else if (DesktopIs("KDE")) {
    names = ParseKxkbrc(ReadFile(ConfigFolder() / "kxkbrc"));
  }
  // Used also when the desktop is GNOME or KDE but its settings name no layout.
  if (!names) names = ParseDefaultKeyboard(ReadFile("/etc/default/keyboard"));
  return names.value_or(KeyboardLayoutNames{"us", "", ""});
}

}  // namespace r36
