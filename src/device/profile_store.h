#pragma once
// The keyboard's five profiles as the program keeps them: one table in memory, one file
// per profile in the configuration folder ("Default1.R36".."Default5.R36", each exactly
// one ProfileData), and "config_R36.ini" [Setting] ActiveProfile, the profile the
// keyboard runs.
//
// Profile arguments: 0..4 name a profile; where said, a negative one means
// `CurrentProfile` (the profile shown) or all five. Operations that meet damaged or
// unreadable files still do what the program needs (a damaged profile file is replaced
// by the default), and report what they met in the returned Status, naming the file.
//
// Another program (r36ctl) may write the same files while a store holds them. The store
// remembers each file as it last read or wrote it, and never writes over a file that has
// changed since: a profile not changed here takes the file's content instead, and one
// changed on both sides is decided by `ResolveConflict`.

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "device/profile_data.h"

namespace r36 {

inline constexpr const char* PROFILE_SETTINGS_FILE = "config_R36.ini";
inline constexpr const char* PROFILE_FILE_EXTENSION = ".R36";

class ProfileStore {
 public:
  explicit ProfileStore(std::filesystem::path configFolder);

  // What to do with a profile changed here and, since this store last read or wrote its
  // file, also in the file by another program.
  enum class ConflictChoice { KEEP_THIS_COPY, TAKE_FILE };
  // Asked once per such profile; unset: this store's copy is kept.
  std::function<ConflictChoice(int profile)> ResolveConflict;

  std::array<ProfileData, PROFILE_COUNT> Profiles;
  // The profile the keyboard runs, as stored in "config_R36.ini".
  int ActiveProfile = 0;
  // The profile shown and edited; chosen by the device.
  int CurrentProfile = 0;

  const std::filesystem::path& ConfigFolder() const { return configFolder_; }

  // Profile 0..4, or the current one for a negative index; null otherwise.
  ProfileData* Profile(int index);
  const ProfileData* Profile(int index) const;

  // Reads "config_R36.ini" into `ActiveProfile`. No file: 0. A missing or empty key:
  // 0, written into the file. A value other than a decimal 0..4: 0, and an error that
  // quotes it.
  Status LoadActiveProfile();
  // Negative: the current profile. Sets `ActiveProfile` and stores it; an index above
  // 4 does nothing.
  Status SaveActiveProfile(int index);

  // Negative: all five; above 4: nothing. A missing file is a first start: the default
  // profile is written. A damaged file (wrong size, checksum, not a regular file) is
  // moved aside as "<name>.damaged" (see KeepDamagedCopy) and replaced by the default
  // profile, which is written at once; the error names both.
  // The keyboard mirror is primed by the caller afterwards, from
  // Profile(ActiveProfile)->SettingsBytes() and KeyImageBytes().
  Status LoadProfiles(int index);
  // Negative: all five; above 4: nothing. Creates the folder when missing, reseals each
  // profile's checksum and writes its file, unless another program changed the file since
  // (see TakeInChangedFiles). A file that cannot be written does not stop the others;
  // the error names it.
  Status SaveProfiles(int index);
  // Takes in the profile files that another program changed since this store last read
  // or wrote them: a profile not changed here is replaced by the file's content; for one
  // changed on both sides, `ResolveConflict` is asked when `askOnConflict`, otherwise it
  // is left for the next save to ask. Returns the profiles whose content changed here.
  std::vector<int> TakeInChangedFiles(bool askOnConflict);
  // Negative: all five; above 4: nothing. In memory only.
  void ResetProfile(int index);
  // The work done before the keyboard is written: every profile's header checksum, key
  // images and profile checksum.
  void RebuildImagesAndChecksums();

  // Negative: the current profile. Reseals its checksum and writes it to `path`.
  Status ExportProfile(int profile, const std::filesystem::path& path);
  // Negative: the current profile. Copies a valid file over the profile, in memory only;
  // a damaged or unreadable file leaves the profile unchanged and the error says why.
  Status ImportProfile(int profile, const std::filesystem::path& path);

  // The file of profile 0..4; the configuration folder for any other index.
  std::filesystem::path ProfileFileName(int index) const;
  // False when `path` is one of the five profile files, however it is spelt.
  bool IsPathFree(const std::filesystem::path& path) const;

  // on = false sets the auto-switch-off flag, on = true clears it. Profiles 0..4 only.
  void SetAutoSwitch(int profile, bool on);
  // False for a profile that is out of automatic switching or has no program path, and
  // for indices outside 0..4.
  bool AutoSwitchEnabled(int profile) const;
  bool HasProgramPath(int profile) const;

  // Removes "config_R36.ini" and the five profile files; files already gone are fine.
  Status DeleteSettingsFiles();

  // The damaged files replaced by the loads since the last call, each with the copy kept
  // of it, for telling the user once; empty when there were none.
  std::string TakeRepairs();

 private:
  Status CreateConfigFolder() const;
  Status LoadProfile(int index);
  Status SaveProfile(int index);
  // The file's content when it is valid and differs from what this store last read or
  // wrote; nothing otherwise (also when this store has not met the file yet).
  std::optional<ProfileData> ChangedFile(int index) const;
  // Settles a profile whose file changed: true when the file's content was taken.
  bool TakeInChangedFile(int index, const ProfileData& file, bool askOnConflict);

  std::filesystem::path configFolder_;
  // Each profile file as this store last read or wrote it.
  std::array<std::optional<ProfileData>, PROFILE_COUNT> known_;
  std::string repairs_;
};

// The profile an ActiveProfile value names: a decimal integer 0..4, nothing else ("02"
// counts, "0x2" and "2.0" do not). The program and the file check both read it so.
std::optional<int> ParseProfileIndex(std::string_view text);

// The whole-file read of a profile: the file's size and checksum are checked and an error
// names the file ("… is 11790 bytes, expected 11789").
Result<ProfileData> ReadProfileFile(const std::filesystem::path& path);

}  // namespace r36
