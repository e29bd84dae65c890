/*
 * Builds the command-line tool's context from its arguments. Global options are taken out, the
 * configuration folder is chosen, checked and made private, and the active language texts are set
 * up. The file also parses hexadecimal words and bounded decimal numbers from argument texts.
 */
#include "cli/cli_context.h"

#include <algorithm>
#include <charconv>
#include <iostream>

#include "app/folders.h"
#include "base/private_folder.h"
#include "text/main_settings.h"

namespace r36::cli {

// Clears the active-languages pointer that MakeContext pointed at this context's Texts, before
// Texts itself is destroyed.
CliContext::~CliContext() { SetActiveLanguages(nullptr); }

Result<std::unique_ptr<CliContext>> MakeContext(std::vector<std::string_view>& args) {
  auto context = std::make_unique<CliContext>();
  std::vector<std::string_view> rest;
  std::string_view configDir;
  // Options may appear anywhere, and a later one overrides an earlier one of the same kind. Every
  // other argument is kept, in order, for the caller.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--json") {
      context->Json = true;
    } else if (args[i] == "--virtual") {
      // This gives an engaged but empty path, meaning virtual mode without a state file. By
      // contrast, --virtual= with nothing after it is an error.
      context->VirtualState = std::filesystem::path();
    } else if (args[i].starts_with("--virtual=")) {
      const std::string_view file = args[i].substr(std::string_view("--virtual=").size());
      if (file.empty()) return Error{"--virtual= needs a state file"};
      context->VirtualState = std::filesystem::path(file);
    } else if (args[i].starts_with("--virtual-firmware=")) {
      const std::string_view text = args[i].substr(std::string_view("--virtual-firmware=").size());
      const std::optional<std::uint16_t> version = ParseHexWord(text);
      if (!version) return Error{"--virtual-firmware needs a version of up to four hexadecimal digits, e.g. 0010"};
      context->VirtualFirmware = *version;
    } else if (args[i].starts_with("--virtual-ids=")) {
      context->VirtualIds = ParseUsbId(args[i].substr(std::string_view("--virtual-ids=").size()));
      if (!context->VirtualIds) return Error{"--virtual-ids needs VID:PID in hexadecimal, e.g. 3151:4011"};
    } else if (args[i] == "--config-dir") {
      if (i + 1 == args.size() || args[i + 1].empty()) return Error{"--config-dir needs a folder"};
      // Takes the next argument as the folder, and the increment makes the loop skip it.
      configDir = args[++i];
    } else {
      rest.push_back(args[i]);
    }
  }
  // Checked after the loop, so these flags may come in any order.
  if (context->VirtualFirmware && !context->VirtualState) return Error{"--virtual-firmware needs --virtual"};
  if (context->VirtualIds && !context->VirtualState) return Error{"--virtual-ids needs --virtual"};
  // args is replaced only here; an earlier error leaves the caller's list as it was.
  args = rest;
  context->ConfigFolder = configDir.empty() ? std::filesystem::path(ConfigFolder(SystemFolderEnvironment()))
                                            : std::filesystem::path(configDir);
  if (context->ConfigFolder.empty()) return Error{"no configuration folder (set HOME or use --config-dir)"};
  // A folder that is not there yet is made when something is stored; anything else in its
  // place would only show the defaults.
  const std::filesystem::path& folder = context->ConfigFolder;
  const std::filesystem::path named = folder.has_filename() ? folder : folder.parent_path();  // without the "/"
  std::error_code ec;
  if (std::filesystem::exists(named, ec) && !std::filesystem::is_directory(named, ec))
    return Error{named.string() + " is not a folder (the configuration folder must be one)"};
  // Folders and files of earlier versions were readable by everyone; said the one time
  // they are changed.
  if (const std::string tightened = MakeFolderPrivate(named); !tightened.empty())
    std::cerr << "r36ctl: " << tightened << "\n";
  context->Texts = std::make_unique<Languages>();
  context->Texts->SetUp();
  // The language index is read from the chosen folder, so this step comes after ConfigFolder is
  // settled.
  context->Texts->Select(ReadLanguageIndex(context->ConfigFolder), SystemDefaultLanguage());
  SetActiveLanguages(context->Texts.get());
  return context;
}

std::optional<std::uint16_t> ParseHexWord(std::string_view text) {
  // "0x1A23", "1a23" and "1A23" all give 0x1A23. "0x" alone leaves an empty text, which fails
  // below.
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // At most four digits, so the value fits 16 bits. from_chars reads no sign for an unsigned type,
  // so "-1" fails, and so does "00012" for its length.
  if (text.empty() || text.size() > 4 || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

std::optional<int> ParseNumber(std::string_view text, int min, int max) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "12x" fails on end, "+5" and " 5" fail in from_chars, and
  // "-3" is read and then checked against min. A value outside int gives an error code.
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
  return value;
}

}  // namespace r36::cli
