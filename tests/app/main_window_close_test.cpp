// What closing the main window does to what stands open over it: an open dialog ends as its
// Cancel would, and a close request waits for a running firmware update to finish.

#include <gtest/gtest.h>

#include <functional>

#include "app/dialogs/update_dialog.h"
#include "app/main_window_rig.h"
#include "text/text_ids.h"

namespace r36::test {
namespace {

// Runs `fn` once, `ms` of virtual time from now.
void After(SimHost& host, std::uint32_t ms, std::function<void()> fn) {
  auto id = std::make_shared<TimerId>();
  *id = host.startTimer(ms, [&host, id, fn = std::move(fn)] {
    host.stopTimer(*id);
    fn();
  });
}

TEST(MainWindowClose, EndsTheOpenDialogAsItsCancelWould) {
  struct Case {
    const char* What;
    std::function<void(MainWindowRig&)> Close;
    bool Quits;
  };
  const Case cases[] = {
      {"the keyboard leaves",
       [](MainWindowRig& rig) {
         rig.Unplug();
         rig.Settle();
       },
       false},
      {"Exit of the tray menu", [](MainWindowRig& rig) { rig.Window->ExitClick(); }, true},
      {"a close request of a second start",
       [](MainWindowRig& rig) { rig.Window->HandleMessage(MSG_CLOSE_REQUEST, REQUEST_NORMAL, REQUEST_MARKER); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    MainWindowRig rig;
    rig.Plug();
    rig.Start();
    rig.Shell.OnMenu = [](const PopupRequest& request) { return FindMenuTag(request.Items, u"Combo Key"); };
    TFormSetup& dialog = *rig.Window->Keys().SetupDialog();
    const KeyAssignmentRecord before = *rig.R36->KeyRecord(0, -1);
    rig.Shell.Setup.Script = [&] {
      ASSERT_TRUE(rig.Shell.Setup.FilterOn) << "the key field takes every key";
      dialog.KeyboardEvent(0x54, 0x14, 0, 100);  // T
      c.Close(rig);
      EXPECT_EQ(rig.Shell.Setup.EndedWith(), DIALOG_CANCEL);
      EXPECT_FALSE(rig.Shell.Setup.FilterOn) << "the keys go back to the desktop";
    };
    MainWindowRig::Click(*rig.R36->Pages[0], "Macro Button1");
    EXPECT_TRUE(rig.Shell.Setup.Shown);
    EXPECT_FALSE(dialog.Open());
    EXPECT_EQ(*rig.R36->KeyRecord(0, -1), before) << "the key stays as it was";
    EXPECT_EQ(rig.Shell.QuitCalled, c.Quits);
    EXPECT_TRUE(c.Quits || !rig.Shell.Shown) << "the window hides";
  }
}

// A "Destroy" start arrives in the middle of a flash: the flash completes, and then the
// program ends, closing the update dialog.
TEST(MainWindowClose, CloseRequestDuringAFirmwareUpdateWaitsForItToFinish) {
  MainWindowRig rig;
  rig.Keyboard.FirmwareVersion = 0x0010;
  rig.PlugWithBootloader();
  rig.Start();
  rig.Shell.MessageBoxAnswer = DIALOG_OK;
  bool requested = false;
  bool checkedWhileFlashing = false;
  After(rig.Host, AUTOMATIC_UPDATE_DELAY_MS + 400, [&] {
    ASSERT_TRUE(rig.Window->FirmwareUpdateRunning());
    rig.Window->PostMessage(MSG_CLOSE_REQUEST, REQUEST_NORMAL, REQUEST_MARKER);
    requested = true;
  });
  After(rig.Host, AUTOMATIC_UPDATE_DELAY_MS + 800, [&] {
    ASSERT_TRUE(rig.Window->FirmwareUpdateRunning());
    EXPECT_FALSE(rig.Shell.QuitCalled) << "the program does not end in the middle of a flash";
    checkedWhileFlashing = true;
  });
  TFormUpdate& dialog = *rig.Window->Firmware().UpdateDialog();
  rig.Shell.Update.Script = [&] {
    rig.Settle(AUTOMATIC_UPDATE_DELAY_MS + 50);
    EXPECT_EQ(dialog.ShownScreen()->FindButton("Caption State")->Caption, GetText(TEXT_FIRMWARE_UPDATE_IS_SUCCESSFUL));
    rig.Settle(200);
    EXPECT_EQ(rig.Shell.Update.EndedWith(), DIALOG_CANCEL) << "the program's end closes the dialog";
  };
  MainWindowRig::Click(*rig.Window->MainSkin(), "Update Button");
  EXPECT_TRUE(requested);
  EXPECT_TRUE(checkedWhileFlashing);
  EXPECT_EQ(rig.Keyboard.FirmwareVersion, 0x0020);
  EXPECT_TRUE(rig.Shell.QuitCalled);
}

}  // namespace
}  // namespace r36::test
