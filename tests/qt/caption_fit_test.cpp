// Every caption of every screen of the default skin, as the program sets it, fits its text
// rectangle in each of the five languages when drawn with the program's text renderer. The
// screens are built by the program itself (the main window over the virtual keyboard, its
// dialogs, the message box and the text entry dialog); a caption that is a text of the
// language tables is tried in every table's wording and in that table's font.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QTimer>
#include <set>
#include <string>
#include <vector>

#include "app/dialogs/light_sync_dialog.h"
#include "app/dialogs/profile_manager_dialog.h"
#include "app/dialogs/setup_dialog.h"
#include "app/dialogs/update_dialog.h"
#include "app/main_window_rig.h"
#include "assign/assign_function.h"
#include "base/utf.h"
#include "macro/macro_files.h"
#include "qt/message_box.h"
#include "qt/qt_host.h"
#include "qt/qt_text_renderer.h"
#include "qt/skin_dialog.h"
#include "qt/text_entry_dialog.h"

namespace r36::test {
namespace {

// Builds the program's main window through MainWindowRig and runs its dialogs, checking each shown
// screen; it collects the names of the screens it has checked and a line for each caption that is
// cut off.
class CaptionFitTest : public ::testing::Test {
 protected:
  CaptionFitTest() {
    // Only fonts that Qt reports as installed count, so FaceOf never picks a face the renderer
    // lacks.
    for (const QString& family : QFontDatabase::families()) rig.Shell.InstalledFonts.insert(family.toStdString());
    rig.Shell.Text = &text_;
    // The setup, update and edit desktops measure text with the same renderer as the main window,
    // so every screen is judged alike.
    for (FakeDialogDesktop* desktop : {&rig.Shell.Setup, &rig.Shell.Update, &rig.Shell.Edit}) desktop->Text = &text_;
    // A macro store with one record is saved to the config folder before the rig plugs in and
    // starts, so the program has a stored macro to show.
    MacroStore store;
    KeyAssignmentRecord macro = DefaultMacroRecord();
    macro.SetName(u"Rapid reload");
    store.Append(macro);
    EXPECT_TRUE(SaveStore(rig.Config.Path(), store));
    rig.Plug();
    rig.Start();
  }

  // The font the program gives a language's captions.
  std::string FaceOf(const LanguageTable& table) const {
    // The local font row is tried before the Latin one, and the first non-empty installed name
    // wins; when neither is installed, the universal font is used.
    for (int row : {ROW_FONT_LOCAL, ROW_FONT_LATIN}) {
      const std::string face = Utf16ToUtf8(TableText(&table, row));
      if (!face.empty() && rig.Shell.InstalledFonts.contains(face)) return face;
    }
    return UNIVERSAL_FONT_NAME;
  }

  // Returns the first row whose English text equals the caption exactly, or -1 when the caption
  // does not come from the tables.
  static int TextIdOf(const LanguageTable& english, std::u16string_view caption) {
    for (int id = 0; id < LANGUAGE_ROW_COUNT; ++id)
      if (TableText(&english, id) == caption) return id;
    return -1;
  }

  void Check(TSkin& screen, const std::string& name) {
    const auto& tables = rig.Texts.Tables();
    const LanguageTable& english = tables[LANGUAGE_ENGLISH];
    checked_.insert(name);
    for (const auto& owned : screen.Buttons()) {
      TSkinButton& button = *owned;
      // Hidden buttons, empty captions and buttons with an empty text rectangle are skipped, since
      // nothing is drawn for them.
      if (!button.Visible || button.Caption.empty() || button.TextRect.Empty()) continue;
      const std::u16string caption = button.Caption;
      const int id = TextIdOf(english, caption);
      for (const LanguageTable& table : tables) {
        const std::u16string text = id < 0 ? caption : TableText(&table, id);
        if (text.empty()) continue;
        screen.SetSkinFont(FaceOf(table), table.DefaultCharset, false);
        screen.SetButtonText(button, u"");
        screen.SetButtonText(button, text);
        // Truncated is read right after the text is set, so it reflects this language's wording in
        // this table's font.
        if (button.Truncated)
          misses_.push_back(name + " \"" + button.Name + "\" " + std::string(table.Code) + ": " + Utf16ToUtf8(text));
        if (id < 0) break;  // not a table's text: it reads the same in every language
      }
      // Restores the English font and the original caption, so the screen goes back to what the
      // program had set.
      screen.SetSkinFont(FaceOf(english), english.DefaultCharset, false);
      screen.SetButtonText(button, caption);
    }
  }

  // Checks the skinned dialog of `skinFile` once it shows, then answers `answer`.
  void CheckWhenShown(const std::string& skinFile, int answer) {
    // Queued with no delay: it runs from the event loop after the caller's modal dialog has
    // started, and activeModalWidget is then that dialog.
    QTimer::singleShot(0, [this, skinFile, answer] {
      auto* dialog = dynamic_cast<SkinDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || dialog->Skin() == nullptr) return ADD_FAILURE() << "no dialog of " << skinFile;
      Check(*dialog->Skin(), skinFile);
      // Ends the modal dialog with the given answer, so the call that opened it returns.
      dialog->Finish(answer);
    });
  }
  SkinDialogContext Context() {
    SkinDialogContext context;
    context.SkinsFolder = R36_DEFAULT_SKINS_DIR "/";
    context.TimerHost = &host_;
    context.Text = &text_;
    context.FontFace = rig.Shell.FontName;
    return context;
  }

  QtTextRenderer text_;
  QtHost host_;
  MainWindowRig rig;
  std::set<std::string> checked_;
  std::vector<std::string> misses_;
};

TEST_F(CaptionFitTest, EveryCaptionFitsInEveryLanguage) {
  Check(*rig.Window->MainSkin(), "skin_main.ini");
  Check(*rig.R36->Pages[0], "R36/skin_assignment.ini");

  // Indexed by the mode's integer value to give the work record's entry count; a mode whose value
  // is 0 gets 3 entries.
  static constexpr int ENTRIES[] = {3, 2, 1, 0, 0};
  for (SetupMode mode : {SetupMode::COMBINATION, SetupMode::MOUSE_FIRE, SetupMode::KEY_FIRE, SetupMode::MACRO_CHOICE}) {
    // The script runs while the setup dialog is shown; it checks the screen for this mode and
    // cancels, so Execute returns and the loop goes on.
    rig.Shell.Setup.Script = [&] {
      Check(*rig.Shell.Setup.Screen, std::string(SetupSkinFile(mode)));
      rig.Shell.Setup.EndModal(DIALOG_CANCEL);
    };
    KeyAssignmentRecord record = SetupWorkRecord(nullptr, mode, ENTRIES[static_cast<int>(mode)]);
    rig.Window->Keys().SetupDialog()->Execute(SetupSkinFile(mode), mode, record);
  }

  TFormUpdate& update = *rig.Window->Firmware().UpdateDialog();
  // One showing of the update dialog covers both of its screens.
  rig.Shell.Update.Script = [&] {
    Check(*update.ListScreen(), "skin_update_hint.ini");
    Check(*update.UpdateScreen(), "skin_update_exe.ini");
    rig.Shell.Update.EndModal(DIALOG_CANCEL);
  };
  update.ShowUpdateDialog(false, false);

  rig.Shell.Edit.Script = [&] {
    Check(*rig.Shell.Edit.Screen, std::string(PROFILE_MANAGER_SKIN));
    rig.Shell.Edit.EndModal(DIALOG_CANCEL);
  };
  rig.Window->Profiles().ProfileManager();
  // Replaced only after ProfileManager has returned, so each script serves one dialog.
  rig.Shell.Edit.Script = [&] {
    Check(*rig.Shell.Edit.Screen, std::string(LIGHT_SYNC_SKIN));
    rig.Shell.Edit.EndModal(DIALOG_CANCEL);
  };
  LightSyncSettings light = DefaultLightSyncSettings();
  rig.Window->LightSyncDialog()->Execute(LIGHT_SYNC_SKIN, light);

  // Each text entry request first queues the check of its dialog and then shows the real dialog,
  // which the queued check then closes.
  rig.Shell.OnEditText = [&](TextEntryRequest& request) {
    CheckWhenShown(request.SkinFile, DIALOG_CANCEL);
    return EditText(Context(), request);
  };
  rig.Window->Keys().AssignFunction("AssignLaunch", 0, 63);
  rig.Window->Keys().AssignFunction("AssignString", 0, 64);

  rig.Shell.OnMessageBox = [&](const std::string& skinFile, const std::u16string& message, const std::u16string& title,
                               const std::u16string& second) {
    CheckWhenShown(skinFile, DIALOG_OK);
    return ShowMessageBox(Context(), skinFile, message, title, second);
  };
  // Resetting to defaults is expected to ask through the message box hook, which checks that box.
  rig.Window->MainSkin()->FireButtonEvent("RESET DEFAULT");
  // "Borwse" asks before it takes a file, and a damaged one is refused with a notice.
  const std::filesystem::path damaged = rig.Config.Path() / "Q-Lumen-QLR36Plus-KV207QX-230529-1.00-0020-8FD3.hex";
  // Writes a file that is not a valid firmware image, at the path that damaged names.
  rig.Config.WriteText(damaged.filename().string(), ":10000000DEADBEEF\n");
  // The fake shell answers the file chooser with this file, so "Borwse" goes on to the question
  // and then the notice of a damaged file.
  rig.Shell.ChosenFirmware = damaged;
  rig.Shell.Update.Script = [&] {
    MainWindowRig::Click(*update.UpdateScreen(), "Borwse");
    rig.Shell.Update.EndModal(DIALOG_CANCEL);
  };
  update.ShowUpdateDialog(false, false);

  const std::set<std::string> built = {"skin_main.ini",        "R36/skin_assignment.ini", "skin_shortcut.ini",
                                       "skin_fire_button.ini", "skin_fire_keyboard.ini",  "skin_select_macro.ini",
                                       "skin_update_hint.ini", "skin_update_exe.ini",     "skin_profile_manager.ini",
                                       "skin_synchronize.ini", "skin_lanuch_program.ini", "skin_send_string.ini",
                                       "skin_message.ini",     "skin_message_hint.ini"};
  // Holding checked_ against the full list shows that every screen was actually reached, not just
  // that the ones reached fit.
  EXPECT_EQ(checked_, built) << "every screen the program builds was looked at";
  std::string list;
  for (const std::string& miss : misses_) list += "\n  " + miss;
  EXPECT_TRUE(misses_.empty()) << "captions that do not fit:" << list;
}

}  // namespace
}  // namespace r36::test
