/*
 * Reads a skin INI file into plain data. ReadSkinFile builds the INI path and picture folder with
 * LocateSkin, checks that the file exists, loads it and passes it to ParseSkinIni, then joins the
 * SCREEN picture names with that folder. ParseSkinIni reads the SCREEN keys, keeps only the
 * BUTTONPOS values that ParseButtonPos accepts, and collects the non-empty FOCUSORDER names.
 * Values are read through ValueScanner, whose single cursor makes each read start where the
 * previous one stopped.
 */
#include "skin/skin_ini.h"

#include <array>
#include <filesystem>
#include <limits>

namespace r36 {

namespace {

constexpr std::string_view SCREEN_SECTION = "SCREEN";
constexpr std::string_view BUTTONPOS_SECTION = "BUTTONPOS";
constexpr std::string_view FOCUSORDER_SECTION = "FOCUSORDER";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsComma(char c) { return c == ','; }
// The blanks a C scanner skips before a number in the "C" locale.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The few conversions of a C scanner that skin values use, reading left to right.
class ValueScanner {
 public:
  explicit ValueScanner(std::string_view text) : text_(text) {}

  // "%[^...]": every character up to the first one for which stop() holds. Matching no
  // character is accepted (an empty text). False when the text does not fit the buffer.
  bool ReadText(bool (*stop)(char), std::string& out) {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !stop(text_[pos_])) ++pos_;
    // One character of the buffer is kept for the terminator, so at most 259 characters fit.
    if (pos_ - start > SKIN_TEXT_BUFFER - 1) return false;
    out.assign(text_.substr(start, pos_ - start));
    return true;
  }

  bool ReadLiteral(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  // "%d": blanks, an optional sign, at least one digit; the value must fit 32 bits.
  std::optional<int> ReadInt() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    bool negative = false;
    // A sign with no digit after it fails the number, but the sign stays consumed.
    if (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+')) negative = text_[pos_++] == '-';
    if (pos_ >= text_.size() || !IsDigit(text_[pos_])) return std::nullopt;
    // LIMIT is the magnitude of the smallest int, so "-2147483648" is accepted while "2147483648"
    // is refused by the range check below.
    constexpr long long LIMIT = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    long long magnitude = 0;
    bool tooLarge = false;
    for (; pos_ < text_.size() && IsDigit(text_[pos_]); ++pos_) {
      magnitude = magnitude * 10 + (text_[pos_] - '0');
      if (magnitude > LIMIT) {
        tooLarge = true;
        // Capping the magnitude keeps the multiplication from overflowing on long runs of digits;
        // the flag alone then decides the refusal.
        magnitude = LIMIT + 1;  // keeps consuming digits without growing
      }
    }
    const long long value = negative ? -magnitude : magnitude;
    if (tooLarge || value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
      return std::nullopt;
    return static_cast<int>(value);
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

ButtonPosFields ScanButtonPos(std::string_view value) {
  ButtonPosFields fields;
  ValueScanner scanner(value);
  if (!scanner.ReadText(IsComma, fields.Name)) {
    fields.TextTooLong = true;
    return fields;
  }
  // Without a comma after the name nothing more is read, and only Name is filled.
  if (!scanner.ReadLiteral(',')) return fields;
  // The flag text ends at the first digit, so it takes a minus sign in front of x as well.
  if (!scanner.ReadText(IsDigit, fields.Flags)) {
    fields.TextTooLong = true;
    return fields;
  }
  const std::array<int*, 8> numbers = {&fields.X,  &fields.Y,  &fields.W,  &fields.H,
                                       &fields.Tx, &fields.Ty, &fields.Tw, &fields.Th};
  for (int* number : numbers) {
    // Every number after the first needs a comma in front of it. Example: "b,,5,6,7,8" gives Name
    // "b", Flags "," and X..H = 5..8, with NumbersRead 4; Tx to Th keep their absent defaults.
    if (fields.NumbersRead > 0 && !scanner.ReadLiteral(',')) break;
    const auto read = scanner.ReadInt();
    if (!read) break;
    *number = *read;
    ++fields.NumbersRead;
  }
  return fields;
}

std::optional<ButtonPosFields> ParseButtonPos(std::string_view value) {
  ButtonPosFields fields = ScanButtonPos(value);
  // With fewer than four numbers, W or H stays 0, so the line is dropped.
  if (fields.TextTooLong || fields.Name.empty() || fields.W <= 0 || fields.H <= 0) return std::nullopt;
  return fields;
}

std::optional<std::uint32_t> ParseTransparentColor(std::string_view value) {
  ValueScanner scanner(value);
  std::array<int, 3> rgb{};
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    if (i > 0 && !scanner.ReadLiteral(',')) return std::nullopt;
    const auto read = scanner.ReadInt();
    if (!read || *read < 0 || *read > 255) return std::nullopt;
    rgb[i] = *read;
  }
  // Red goes to the low byte: "255,128,0" gives 0x000080FF.
  return static_cast<std::uint32_t>(rgb[0]) | static_cast<std::uint32_t>(rgb[1]) << 8 |
         static_cast<std::uint32_t>(rgb[2]) << 16;
}

Result<SkinIni> ParseSkinIni(const IniFile& ini) {
  SkinIni out;
  SkinScreen& screen = out.Screen;
  screen.Normal = ini.ReadString(SCREEN_SECTION, "Normal", "");
  if (screen.Normal.empty()) return Error{"no Normal picture in [SCREEN]"};
  screen.Over = ini.ReadString(SCREEN_SECTION, "Over", "");
  screen.Down = ini.ReadString(SCREEN_SECTION, "Down", "");
  screen.Disable = ini.ReadString(SCREEN_SECTION, "Disable", "");
  screen.Hide = ini.ReadString(SCREEN_SECTION, "Hide", "");
  screen.Mask = ini.ReadString(SCREEN_SECTION, "Mask", "");
  screen.ColorMask = ini.ReadString(SCREEN_SECTION, "ColorMask", "");
  screen.OffsetX = ini.ReadInteger(SCREEN_SECTION, "OffsetX", 0);
  screen.OffsetY = ini.ReadInteger(SCREEN_SECTION, "OffsetY", 0);
  // A key that is present but malformed leaves the colour unset, the same as a missing key.
  if (const auto key = ini.ReadString(SCREEN_SECTION, "TransparentColor"))
    screen.TransparentColor = ParseTransparentColor(*key);

  // Only the values count; a key repeated in the section is read once, from its first line.
  for (const auto& key : ini.Keys(BUTTONPOS_SECTION)) {
    if (auto button = ParseButtonPos(ini.ReadString(BUTTONPOS_SECTION, key, "")))
      out.Buttons.push_back(std::move(*button));
  }
  for (const auto& key : ini.Keys(FOCUSORDER_SECTION)) {
    if (auto name = ini.ReadString(FOCUSORDER_SECTION, key, ""); !name.empty())
      out.FocusOrder.push_back(std::move(name));
  }
  return out;
}

std::string JoinSkinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  // Example: "skins/" and "dark\main.ini" give "skins/dark/main.ini". No separator is added, so
  // the folder must already end with '/'.
  for (const char c : name) path.push_back(c == '\\' ? '/' : c);
  return path;
}

std::string DirectoryPart(std::string_view path) {
  const auto slash = path.find_last_of('/');
  // The trailing slash is kept, so the result can be passed straight to JoinSkinPath as a folder.
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

SkinLocation LocateSkin(std::string_view folder, std::string_view iniName) {
  SkinLocation location;
  location.IniPath = JoinSkinPath(folder, iniName);
  location.PictureFolder = DirectoryPart(location.IniPath);
  return location;
}

SkinPictureFiles JoinPictureFiles(const SkinScreen& screen, std::string_view pictureFolder) {
  const auto join = [pictureFolder](const std::string& name) {
    return name.empty() ? std::string() : JoinSkinPath(pictureFolder, name);
  };
  SkinPictureFiles files;
  files.Normal = join(screen.Normal);
  files.Over = join(screen.Over);
  files.Down = join(screen.Down);
  files.Disable = join(screen.Disable);
  files.Hide = join(screen.Hide);
  files.Mask = join(screen.Mask);
  files.ColorMask = join(screen.ColorMask);
  return files;
}

Result<SkinFile> ReadSkinFile(std::string_view folder, std::string_view iniName) {
  SkinFile file;
  file.Location = LocateSkin(folder, iniName);
  const std::string& path = file.Location.IniPath;
  std::error_code ec;
  // This form of is_regular_file reports failures through ec instead of throwing, so an unreadable
  // path also gives the not-found error.
  if (!std::filesystem::is_regular_file(path, ec)) return Error{path + ": skin file not found"};
  auto ini = IniFile::Load(path);
  if (!ini) return Error{path + ": " + ini.ErrorText()};
  auto parsed = ParseSkinIni(ini.Value());
  if (!parsed) return Error{path + ": " + parsed.ErrorText()};
  file.Ini = std::move(parsed).Value();
  file.Pictures = JoinPictureFiles(file.Ini.Screen, file.Location.PictureFolder);
  return file;
}

}  // namespace r36
