#pragma once
// Ids files: more USB ids for the device classes, read at start so that a keyboard under
// ids the build does not know is used without a rebuild. One line per keyboard:
//
//   # comment
//   R36 3151:4011 3=3151:4013
//
// the device class, the keyboard's VID:PID in hexadecimal, then optionally VARIANT=VID:PID
// per bootloader variant that appears under ids of its own. Files are read from the
// package's data folder, /etc/r36plus/ and the configuration folder, later ones adding to
// earlier ones; the build's ids stay. A refused line is named with its file and line and
// the rest still loads.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "device/device_ids.h"

namespace r36 {

inline constexpr std::string_view IDS_FILE_NAME = "device-ids.conf";
inline constexpr std::string_view SYSTEM_IDS_FOLDER = "/etc/r36plus/";
// More than this many bytes is not an ids file.
inline constexpr std::size_t MAX_IDS_FILE_SIZE = 256 * 1024;

struct IdsLine {
  std::string ClassName;
  UsbId Keyboard;
  std::vector<std::pair<int, UsbId>> Bootloaders;  // variant, ids

  bool operator==(const IdsLine&) const = default;
};

// The words of one line; nullopt for an empty line or a comment. Checks the form only.
Result<std::optional<IdsLine>> ParseIdsLine(std::string_view line);
std::string FormatIdsLine(const IdsLine& line);

// Where a keyboard's ids came from: "built in", or FILE:LINE.
struct KnownKeyboard {
  std::string ClassName;
  UsbId Keyboard;
  std::string Source;
};

class DeviceIdsRegistry {
 public:
  // Each class with the build's ids.
  explicit DeviceIdsRegistry(std::vector<std::pair<std::string, DeviceIds>> builtIn);

  // Checks `line` against the ids known so far (the class exists, its keyboard ids are
  // new and no other device's, the variants have ids of their own) and adds it.
  Status Add(const IdsLine& line, std::string source);
  // Every line of one file's text; answers a "FILE:LINE: what" per refused line.
  std::vector<std::string> AddText(const std::string& fileName, std::string_view text);
  // A file that is not there adds nothing and is no error.
  std::vector<std::string> AddFile(const std::filesystem::path& path);

  // Null for a class the build does not have.
  const DeviceIds* Find(std::string_view className) const;
  const std::vector<KnownKeyboard>& Keyboards() const { return keyboards_; }
  // The class that drives keyboards at `id`, if any.
  std::optional<std::string> ClassOfKeyboard(UsbId id) const;

 private:
  // What already holds `id`, as a phrase for a refusal; empty when nothing does.
  std::string Holder(UsbId id, std::string_view className, int variant) const;

  std::vector<std::pair<std::string, DeviceIds>> classes_;
  std::vector<KnownKeyboard> keyboards_;
};

// The ids files in reading order: data folder, /etc/r36plus/, configuration folder.
std::vector<std::filesystem::path> IdsFiles(const std::filesystem::path& dataFolder,
                                            const std::filesystem::path& systemFolder,
                                            const std::filesystem::path& configFolder);

}  // namespace r36
