/*
 * Keeps the five profiles in memory in step with one file each and with the ActiveProfile key of
 * the ini file. Loads fill both `Profiles` and `known_`, which holds the content last seen in each
 * file. Before a save writes, ChangedFile compares the file with `known_`, and TakeInChangedFile
 * then takes the file's content, asks `ResolveConflict`, or lets the write go on, after which
 * `known_` is updated. Damaged files met by a load are replaced by defaults and gathered in
 * `repairs_` until TakeRepairs. Operations over all five profiles go on after a failure and join
 * the errors, each distinct text once.
 */
#include "device/profile_store.h"

#include <charconv>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "base/binary_file.h"
#include "base/damaged_copy.h"
#include "base/ini_file.h"
#include "base/private_folder.h"
#include "base/same_file.h"

namespace r36 {

namespace {

constexpr std::string_view SECTION = "Setting";
constexpr std::string_view ACTIVE_PROFILE_KEY = "ActiveProfile";

bool IsProfileIndex(int index) { return index >= 0 && index < PROFILE_COUNT; }

// Every profile meets the same folder, so a folder that cannot be made is said once.
void AppendMessage(std::string& all, const std::string& message) {
  // Wrapping both sides in "; " matches whole entries only: with all = "a; b" the message "b"
  // finds "; b; " and is dropped, while all = "a; bc" lets "b" through.
  if (("; " + all + "; ").find("; " + message + "; ") != std::string::npos) return;
  if (!all.empty()) all += "; ";
  all += message;
}

Status FromMessages(const std::string& messages) {
  if (messages.empty()) return {};
  return Error{messages};
}

// Whether two profiles hold the same: key images and checksums are derived from the rest,
// and a file of another program may carry them stale.
bool SameContent(ProfileData a, ProfileData b) {
  // The parameters are copies, so the rebuilding changes neither caller's profile.
  a.RebuildImagesAndChecksums();
  b.RebuildImagesAndChecksums();
  return a == b;
}

}  // namespace

// In base 10, from_chars accepts no '+' sign, whitespace or "0x" prefix. The end check refuses
// trailing text such as "2.0". "-1" parses but fails the range check, and empty text yields an
// error code.
std::optional<int> ParseProfileIndex(std::string_view text) {
  int value = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (ec != std::errc() || end != text.data() + text.size() || !IsProfileIndex(value)) return std::nullopt;
  return value;
}

Result<ProfileData> ReadProfileFile(const std::filesystem::path& path) {
  auto bytes = ReadWholeFile(path, PROFILE_SIZE);
  if (!bytes) {
    // A file that is too long is refused before it is read; say how long it is.
    std::error_code ec;
    // When the size can be read and differs, the message gives it; otherwise the read error itself
    // is returned.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size != PROFILE_SIZE)
      return Error{path.string() + " is " + std::to_string(size) + " bytes, expected " + std::to_string(PROFILE_SIZE)};
    return Error{bytes.ErrorText()};
  }
  auto profile = ParseProfileData(bytes.Value());
  if (!profile) return Error{path.string() + " " + profile.ErrorText()};
  return profile;
}

ProfileStore::ProfileStore(std::filesystem::path configFolder) : configFolder_(std::move(configFolder)) {
  // Only defaults are set here: `known_` stays empty, so no file counts as changed by another
  // program until a load or save has met it.
  ResetProfile(-1);
}

ProfileData* ProfileStore::Profile(int index) {
  // A negative index follows CurrentProfile, and if that is out of range too the result is null.
  if (index < 0) index = CurrentProfile;
  return IsProfileIndex(index) ? &Profiles[static_cast<std::size_t>(index)] : nullptr;
}

const ProfileData* ProfileStore::Profile(int index) const {
  if (index < 0) index = CurrentProfile;
  return IsProfileIndex(index) ? &Profiles[static_cast<std::size_t>(index)] : nullptr;
}

Status ProfileStore::LoadActiveProfile() {
  // Set first so that every early return, the error returns included, leaves 0.
  ActiveProfile = 0;
  const std::filesystem::path iniPath = configFolder_ / PROFILE_SETTINGS_FILE;
  std::error_code ec;
  if (!std::filesystem::exists(iniPath, ec)) return {};
  const auto ini = IniFile::Load(iniPath);
  if (!ini) return Error{ini.ErrorText()};
  const std::optional<std::string> value = ini.Value().ReadString(SECTION, ACTIVE_PROFILE_KEY);
  // The outcome of writing "0" becomes the returned status.
  if (!value || value->empty()) return WriteIniValue(iniPath, SECTION, ACTIVE_PROFILE_KEY, "0");
  const std::optional<int> index = ParseProfileIndex(*value);
  if (!index)
    return Error{iniPath.string() + ": ActiveProfile \"" + *value + "\" is not a profile number 0-4; 0 is used"};
  ActiveProfile = *index;
  return {};
}

Status ProfileStore::SaveActiveProfile(int index) {
  if (index < 0) index = CurrentProfile;
  if (!IsProfileIndex(index)) return {};
  // Memory takes the index even when the folder or the write fails afterwards.
  ActiveProfile = index;
  if (Status folder = CreateConfigFolder(); !folder) return folder;
  return WriteIniValue(configFolder_ / PROFILE_SETTINGS_FILE, SECTION, ACTIVE_PROFILE_KEY, std::to_string(index));
}

Status ProfileStore::LoadProfiles(int index) {
  if (index >= PROFILE_COUNT) return {};
  if (index >= 0) return LoadProfile(index);
  std::string messages;
  for (int i = 0; i < PROFILE_COUNT; ++i)
    if (Status status = LoadProfile(i); !status) AppendMessage(messages, status.ErrorText());
  return FromMessages(messages);
}

Status ProfileStore::LoadProfile(int index) {
  const std::filesystem::path path = ProfileFileName(index);
  std::error_code ec;
  // symlink_status makes a dangling link count as present, so it takes the damaged-file path
  // instead of the first-start path.
  const bool firstStart = !std::filesystem::exists(std::filesystem::symlink_status(path, ec));
  auto profile = ReadProfileFile(path);
  if (profile) {
    Profiles[static_cast<std::size_t>(index)] = profile.Value();
    // Recording the content just read means that a later save sees no change by another program.
    known_[static_cast<std::size_t>(index)] = profile.Value();
    return {};
  }
  ResetProfile(index);
  // On a first start the default is written without a repair report.
  if (firstStart) return SaveProfile(index);
  // The damaged file is set aside before SaveProfile writes the default over its path.
  const auto kept = KeepDamagedCopy(path);
  const Status saved = SaveProfile(index);
  std::string message = RepairMessage(profile.ErrorText(), kept, "the default profile");
  if (!saved) message += ", which could not be written: " + saved.ErrorText();
  if (!repairs_.empty()) repairs_ += "\n";
  repairs_ += message;
  return Error{message};
}

Status ProfileStore::SaveProfiles(int index) {
  if (index >= PROFILE_COUNT) return {};
  if (index >= 0) return SaveProfile(index);
  // Created once up front; if this fails, every profile would fail the same way, so only this
  // error is returned.
  if (Status folder = CreateConfigFolder(); !folder) return folder;
  std::string messages;
  for (int i = 0; i < PROFILE_COUNT; ++i)
    if (Status status = SaveProfile(i); !status) AppendMessage(messages, status.ErrorText());
  return FromMessages(messages);
}

Status ProfileStore::SaveProfile(int index) {
  if (Status folder = CreateConfigFolder(); !folder) return folder;
  // When the file's content is taken, memory already equals the file and nothing is written. When
  // this copy is kept, the write below replaces the other program's content.
  if (const auto file = ChangedFile(index); file && TakeInChangedFile(index, *file, true)) return {};
  ProfileData& profile = Profiles[static_cast<std::size_t>(index)];
  // Sealed before the write so that the file and `known_` carry the same checksum.
  profile.SealChecksum();
  Status written = WriteFileAtomic(ProfileFileName(index), profile.Bytes);
  // Updated only on success, so after a failed write the next save still compares against the old
  // file content.
  if (written) known_[static_cast<std::size_t>(index)] = profile;
  return written;
}

std::optional<ProfileData> ProfileStore::ChangedFile(int index) const {
  const std::optional<ProfileData>& known = known_[static_cast<std::size_t>(index)];
  // With no record of the file, nothing counts as changed.
  if (!known) return std::nullopt;
  auto file = ReadProfileFile(ProfileFileName(index));
  // An unreadable or damaged file does not count as a change either, so a save writes over it.
  if (!file || SameContent(file.Value(), *known)) return std::nullopt;
  return std::move(file.Value());
}

bool ProfileStore::TakeInChangedFile(int index, const ProfileData& file, bool askOnConflict) {
  const auto slot = static_cast<std::size_t>(index);
  // `known_[slot]` is set, because ChangedFile returned a file. Comparing memory with it tells
  // whether this store edited the profile since.
  const bool changedHere = !SameContent(Profiles[slot], *known_[slot]);
  if (changedHere) {
    // Without asking, memory and `known_` stay as they are, so the next save meets the same
    // conflict and asks.
    if (!askOnConflict) return false;
    const ConflictChoice choice = ResolveConflict ? ResolveConflict(index) : ConflictChoice::KEEP_THIS_COPY;
    // Either way the file has been seen: the next save writes this copy without asking again.
    known_[slot] = file;
    // Returning false lets SaveProfile go on and write this copy over the file.
    if (choice == ConflictChoice::KEEP_THIS_COPY) return false;
  }
  Profiles[slot] = file;
  known_[slot] = file;
  return true;
}

std::vector<int> ProfileStore::TakeInChangedFiles(bool askOnConflict) {
  std::vector<int> taken;
  for (int i = 0; i < PROFILE_COUNT; ++i)
    if (const auto file = ChangedFile(i); file && TakeInChangedFile(i, *file, askOnConflict)) taken.push_back(i);
  return taken;
}

void ProfileStore::ResetProfile(int index) {
  if (index >= PROFILE_COUNT) return;
  for (int i = 0; i < PROFILE_COUNT; ++i)
    if (index < 0 || i == index) Profiles[static_cast<std::size_t>(i)] = ProfileData::Default(i);
}

void ProfileStore::RebuildImagesAndChecksums() {
  for (ProfileData& profile : Profiles) profile.RebuildImagesAndChecksums();
}

Status ProfileStore::ExportProfile(int profile, const std::filesystem::path& path) {
  ProfileData* data = Profile(profile);
  // The number shown is the argument plus one, so profile 7 reads "there is no profile 8".
  if (data == nullptr) return Error{"there is no profile " + std::to_string(profile + 1) + " to export"};
  // The in-memory profile is resealed too, not just the written bytes.
  data->SealChecksum();
  return WriteFileAtomic(path, data->Bytes);
}

Status ProfileStore::ImportProfile(int profile, const std::filesystem::path& path) {
  ProfileData* data = Profile(profile);
  if (data == nullptr) return Error{"there is no profile " + std::to_string(profile + 1) + " to import into"};
  auto imported = ReadProfileFile(path);
  if (!imported) return Error{imported.ErrorText()};
  *data = imported.Value();
  return {};
}

std::filesystem::path ProfileStore::ProfileFileName(int index) const {
  if (!IsProfileIndex(index)) return configFolder_;
  // Index 2, for example, gives "<folder>/Default3.R36".
  return configFolder_ / ("Default" + std::to_string(index + 1) + PROFILE_FILE_EXTENSION);
}

bool ProfileStore::IsPathFree(const std::filesystem::path& path) const {
  for (int i = 0; i < PROFILE_COUNT; ++i)
    if (IsSameFile(path, ProfileFileName(i))) return false;
  return true;
}

void ProfileStore::SetAutoSwitch(int profile, bool on) {
  if (IsProfileIndex(profile)) Profiles[static_cast<std::size_t>(profile)].SetAutoSwitchOff(!on);
}

bool ProfileStore::AutoSwitchEnabled(int profile) const {
  if (!IsProfileIndex(profile)) return false;
  const ProfileData& data = Profiles[static_cast<std::size_t>(profile)];
  // Both are needed: the flag clear and a program path to match.
  return !data.AutoSwitchOff() && data.HasProgramPath();
}

bool ProfileStore::HasProgramPath(int profile) const {
  return IsProfileIndex(profile) && Profiles[static_cast<std::size_t>(profile)].HasProgramPath();
}

Status ProfileStore::DeleteSettingsFiles() {
  std::string messages;
  auto remove = [&](const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload returns false without an error when the file is absent, so files
    // already gone add no message.
    std::filesystem::remove(path, ec);
    if (ec) AppendMessage(messages, "cannot delete " + path.string() + ": " + ec.message());
  };
  remove(configFolder_ / PROFILE_SETTINGS_FILE);
  for (int i = 0; i < PROFILE_COUNT; ++i) remove(ProfileFileName(i));
  return FromMessages(messages);
}

// Returns the gathered text and leaves `repairs_` empty for the next loads.
std::string ProfileStore::TakeRepairs() { return std::exchange(repairs_, {}); }

Status ProfileStore::CreateConfigFolder() const { return CreatePrivateFolder(configFolder_); }

}  // namespace r36
