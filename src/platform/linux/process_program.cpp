/*
 * Works out which program a process runs, from /proc. ProgramOfProcess reads the executable link
 * and asks InterpreterOf whether the file name belongs to a known interpreter family. If it does,
 * ScriptOfArguments scans the command line with that family's option table, and ReadShortCluster
 * reads each cluster of short options. Any step that finds nothing falls back to the executable
 * path.
 */
#include "platform/linux/process_program.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace r36 {
namespace {

namespace fs = std::filesystem;

// How an interpreter's command line reads: which option letters give the code inline (the
// rest of the line is no script), which take a value (the next argument when the letter
// ends its cluster) and which take only the rest of their cluster; long options alike.
struct InterpreterOptions {
  std::string_view Family;
  std::string_view InlineLetters;
  std::string_view ValueLetters;
  std::string_view AttachedLetters;
  std::array<std::string_view, 4> LongInline;
  std::array<std::string_view, 4> LongWithValue;
  bool PlusOptions = false;  // shells also take +o, +e
};

// Each entry lists inline letters, value letters, attached letters, long inline names and long
// names with a value, and says whether + options exist. A letter in none of the lists counts as a
// flag with no value.
constexpr std::array<InterpreterOptions, 7> INTERPRETERS = {{
    {"sh", "cs", "oO", "", {}, {"--rcfile", "--init-file"}, true},
    {"python", "cm", "WX", "", {}, {"--check-hash-based-pycs"}},
    {"perl", "eE", "", "IMmixl0dDCV", {}, {}},
    {"ruby", "e", "IrCE", "x0FKTW", {}, {}},
    {"node", "ep", "r", "", {"--eval", "--print"}, {"--require", "--import", "--loader", "--experimental-loader"}},
    {"lua", "", "el", "", {}, {}},
    {"gjs", "c", "I", "", {"--command"}, {"--include-path"}},
}};

// Names that run the family of another name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> FAMILY_ALIASES = {
    {{"bash", "sh"}, {"dash", "sh"}, {"zsh", "sh"}, {"ksh", "sh"}, {"mksh", "sh"}, {"nodejs", "node"}}};

const InterpreterOptions* OptionsOf(std::string_view family) {
  const auto found = std::ranges::find(INTERPRETERS, family, &InterpreterOptions::Family);
  return found != INTERPRETERS.end() ? &*found : nullptr;
}

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::ranges::find(names, name) != names.end();
}

enum class ClusterEnd { OPTION_READ, VALUE_FOLLOWS, CODE_INLINE };

// Letters are read left to right until one decides the cluster. With python's table, -c gives
// CODE_INLINE, a lone -W gives VALUE_FOLLOWS, and -Wd gives OPTION_READ because d is W's value.
// For perl, -Ilib stops at I, whose value is the rest of the cluster. Flags before the deciding
// letter are passed over, so sh's -xc is still CODE_INLINE.
ClusterEnd ReadShortCluster(const InterpreterOptions& options, std::string_view letters) {
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const char letter = letters[i];
    if (options.InlineLetters.find(letter) != std::string_view::npos) return ClusterEnd::CODE_INLINE;
    if (options.ValueLetters.find(letter) != std::string_view::npos) {
      return i + 1 == letters.size() ? ClusterEnd::VALUE_FOLLOWS : ClusterEnd::OPTION_READ;
    }
    if (options.AttachedLetters.find(letter) != std::string_view::npos) break;
  }
  return ClusterEnd::OPTION_READ;
}

std::vector<std::string> CommandLineOf(const fs::path& process) {
  std::ifstream in(process / "cmdline", std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  std::vector<std::string> arguments;
  // Each argument in the file ends with a NUL, so the last NUL ends the loop without adding an
  // empty argument. An unreadable file gives no arguments.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\0', start), text.size());
    arguments.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

// The executable's path; the kernel marks one replaced on disk since it started (an
// upgrade) with " (deleted)", though it is still that program.
std::string ExecutableOf(const fs::path& process) {
  constexpr std::string_view DELETED = " (deleted)";
  std::error_code error;
  std::string path = fs::read_symlink(process / "exe", error).string();
  if (error) return {};
  if (path.ends_with(DELETED)) path.resize(path.size() - DELETED.size());
  return path;
}

}  // namespace

std::string InterpreterOf(std::string_view fileName) {
  // Trailing digits and dots are cut. For python3.11, the last other character is n at index 5,
  // which leaves python. A name made only of digits and dots leaves empty text, which matches no
  // family.
  const std::size_t nameEnd = fileName.find_last_not_of("0123456789.");
  std::string_view family = fileName.substr(0, nameEnd == std::string_view::npos ? 0 : nameEnd + 1);
  const auto alias = std::ranges::find(FAMILY_ALIASES, family, &std::pair<std::string_view, std::string_view>::first);
  if (alias != FAMILY_ALIASES.end()) family = alias->second;
  return OptionsOf(family) != nullptr ? std::string(family) : std::string();
}

std::string ScriptOfArguments(std::string_view family, const std::vector<std::string>& arguments) {
  const InterpreterOptions* options = OptionsOf(family);
  if (options == nullptr) return {};
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // After --, nothing is an option, so the next argument is the script. A lone - means standard
    // input and gives no script.
    if (argument == "--") return i + 1 < arguments.size() ? arguments[i + 1] : std::string();
    if (argument == "-") return {};
    if (argument.starts_with("--")) {
      const std::string_view name = argument.substr(0, argument.find('='));
      if (Contains(options->LongInline, name)) return {};
      // When a long option's value comes as a separate argument, that argument is skipped; with
      // --name=value the value is part of the same argument. Unknown long options are passed over.
      if (Contains(options->LongWithValue, name) && name.size() == argument.size()) ++i;
      continue;
    }
    const bool option = argument.starts_with('-') || (options->PlusOptions && argument.starts_with('+'));
    if (!option) return arguments[i];
    const ClusterEnd end = ReadShortCluster(*options, argument.substr(1));
    if (end == ClusterEnd::CODE_INLINE) return {};
    // For python with the arguments -W ignore app.py, ignore is skipped as W's value and app.py is
    // returned.
    if (end == ClusterEnd::VALUE_FOLLOWS) ++i;
  }
  return {};
}

std::string ProgramOfProcess(int pid) {
  if (pid <= 0) return {};
  const fs::path process = fs::path("/proc") / std::to_string(pid);
  const std::string executable = ExecutableOf(process);
  const std::string family = InterpreterOf(fs::path(executable).filename().string());
  if (executable.empty() || family.empty()) return executable;
  std::vector<std::string> arguments = CommandLineOf(process);
  if (arguments.empty()) return executable;
  // The first argument is the interpreter itself, which ScriptOfArguments expects to be gone.
  arguments.erase(arguments.begin());
  fs::path script = ScriptOfArguments(family, arguments);
  if (script.empty()) return executable;
  std::error_code error;
  // A relative script is joined to the target of the process's cwd link, not to this process's
  // folder. If that link cannot be read, or the result is not a regular file, the executable is
  // returned instead.
  if (script.is_relative()) script = fs::read_symlink(process / "cwd", error) / script;
  if (error || !fs::is_regular_file(script, error)) return executable;
  return script.lexically_normal().string();
}

}  // namespace r36
