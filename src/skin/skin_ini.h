#pragma once
// The skin INI file: the SCREEN section (pictures, offsets, colour key) and one BUTTONPOS
// line per control, read into plain data. Pictures are not loaded here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ini_file.h"
#include "base/result.h"

namespace r36 {

// Name and flag text of a control line each fit a buffer of this many characters,
// terminator included.
inline constexpr std::size_t SKIN_TEXT_BUFFER = 260;
// Value of tx and ty when the line does not give them.
inline constexpr int SKIN_TEXT_POS_ABSENT = -32768;
// Value of tw and th when the line does not give them.
inline constexpr int SKIN_TEXT_SIZE_ABSENT = -1;

// The fields of one BUTTONPOS value, as far as they could be read.
struct ButtonPosFields {
  std::string Name;
  std::string Flags;
  int X = 0;
  int Y = 0;
  int W = 0;
  int H = 0;
  int Tx = SKIN_TEXT_POS_ABSENT;
  int Ty = SKIN_TEXT_POS_ABSENT;
  int Tw = SKIN_TEXT_SIZE_ABSENT;
  int Th = SKIN_TEXT_SIZE_ABSENT;
  // How many of the eight numbers were read; the others keep their defaults.
  int NumbersRead = 0;
  // The name or the flag text did not fit its buffer; reading stopped there.
  bool TextTooLong = false;

  // The flag text asks for a control that is disabled while its own event runs.
  bool Once() const { return Flags.find("ONCE,") != std::string::npos; }
};

// Reads a value as the C scanner format "%[^,],%[^0-9]%d,%d,%d,%d,%d,%d,%d,%d" would, except
// that a bracket field matching no character yields an empty text and reading goes on.
// Reading stops at the first literal or number that does not match; a number that does not
// fit 32 bits counts as not matching.
ButtonPosFields ScanButtonPos(std::string_view value);

// The control a BUTTONPOS value describes, or nothing when the line is to be skipped: empty
// name, name or flags too long, width or height not above 0.
std::optional<ButtonPosFields> ParseButtonPos(std::string_view value);

// A "%d,%d,%d" (red, green, blue) colour key as 0x00BBGGRR, when all three numbers were read
// and each lies within 0..255.
std::optional<std::uint32_t> ParseTransparentColor(std::string_view value);

// The SCREEN section. Picture names are kept as written (empty when not given); integers
// follow the INI file's integer rule.
struct SkinScreen {
  std::string Normal;
  std::string Over;
  std::string Down;
  std::string Disable;
  std::string Hide;
  std::string Mask;
  std::string ColorMask;
  int OffsetX = 0;
  int OffsetY = 0;
  std::optional<std::uint32_t> TransparentColor;
};

struct SkinIni {
  SkinScreen Screen;
  // The usable BUTTONPOS lines in file order.
  std::vector<ButtonPosFields> Buttons;
  // The optional FOCUSORDER section: names of controls in the order the keyboard focus
  // visits them (keys are not used, as in BUTTONPOS).
  std::vector<std::string> FocusOrder;
};

// A file without a Normal picture describes no screen and is an error.
Result<SkinIni> ParseSkinIni(const IniFile& ini);

// Where a skin's files are: the INI file is the folder text followed by the INI name (which
// may start with a subfolder), and pictures are named relative to the INI file's folder.
struct SkinLocation {
  std::string IniPath;
  std::string PictureFolder;
};

// Plain concatenation of a folder (ending with '/') and a name from a skin; backslashes in
// the name become '/', so that names written for Windows work.
std::string JoinSkinPath(std::string_view folder, std::string_view name);
// The directory part of a path with its trailing '/', or empty when the path has none.
std::string DirectoryPart(std::string_view path);
SkinLocation LocateSkin(std::string_view folder, std::string_view iniName);

// The SCREEN pictures joined with the picture folder; a picture not given stays empty.
struct SkinPictureFiles {
  std::string Normal;
  std::string Over;
  std::string Down;
  std::string Disable;
  std::string Hide;
  std::string Mask;
  std::string ColorMask;
};

SkinPictureFiles JoinPictureFiles(const SkinScreen& screen, std::string_view pictureFolder);

// A skin file as read: its location, its content and its joined picture paths.
struct SkinFile {
  SkinLocation Location;
  SkinIni Ini;
  SkinPictureFiles Pictures;
};

// Errors name the file: missing, unreadable, or without a Normal picture.
Result<SkinFile> ReadSkinFile(std::string_view folder, std::string_view iniName);

}  // namespace r36
