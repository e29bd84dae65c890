// The key-assignment menu as the window opens it, and giving the key the chosen function.

#include "app/key_assignment.h"
#include "app/dialogs/setup_dialog.h"
#include "assign/assign_function.h"
#include "assign/assignment_menu.h"
#include "base/fixed_text.h"
#include "skin/dialog_captions.h"
#include "text/text_ids.h"

#include <algorithm>

namespace r36 {

namespace {

// No device gives value-initialised capabilities.
DeviceCapabilities CapabilitiesOf(TClassDevice* device) {
  if (device == nullptr) return {};
  return {device->IsMouse(), device->HasDpi(), device->HasReportRate(), device->HasShift(), device->HasWheelMode()};
}

// Menu tags are positions in this list, so that items sharing an entry stay apart.
void Flatten(const std::vector<AssignmentMenuItem>& items, std::vector<const AssignmentMenuItem*>& out) {
  // Depth-first, each parent before its children, so a tag is the item's index in this order: a
  // root with two children gets tags 0, 1 and 2.
  for (const AssignmentMenuItem& item : items) {
    out.push_back(&item);
    Flatten(item.Children, out);
  }
}

const std::vector<const AssignmentMenuItem*>& FlatMenu() {
  // Built once on first use and shared by TagOf and OpenAssignmentMenu.
  static const std::vector<const AssignmentMenuItem*> flat = [] {
    std::vector<const AssignmentMenuItem*> out;
    Flatten(AssignmentMenu(), out);
    return out;
  }();
  return flat;
}

int TagOf(const AssignmentMenuItem& item) {
  const auto& flat = FlatMenu();
  // Found by address, so an item outside the menu tree gets the list's size, a tag
  // OpenAssignmentMenu rejects.
  return static_cast<int>(std::find(flat.begin(), flat.end(), &item) - flat.begin());
}

std::vector<PopupItem> MenuItems(const std::vector<AssignmentMenuItem>& items, const DeviceCapabilities& device) {
  std::vector<PopupItem> out;
  for (const AssignmentMenuItem& item : items) {
    if (!MenuItemVisible(item, device)) continue;
    PopupItem entry{.Caption = GetText(item.TextId), .Tag = TagOf(item)};
    if (!item.Children.empty()) {
      entry.Children = MenuItems(item.Children, device);
      // A submenu whose children are all hidden is dropped rather than shown empty.
      if (entry.Children.empty()) continue;
    }
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace

KeyAssignment::KeyAssignment(ShellPlatform& platform, DeviceTable& devices, MainScreen& screen,
                             const MainWindowSetup& setup, std::function<void(bool)> modalNotify)
    : platform_(platform), devices_(devices), screen_(screen), keyNames_(platform.SystemKeyNameSource()) {
  // Without a desktop for it no setup dialog is made, and the setup items then return false in
  // AssignFunction.
  if (DialogDesktop* desktop = platform_.SetupDialogDesktop()) {
    SetupDialogSetup dialog{setup.SkinsFolder,
                            setup.ConfigFolder,
                            std::move(modalNotify),
                            [this](const std::u16string& text) { screen_.ShowFailure({}, text); },
                            [this](const std::string& skinFile, const std::u16string& text) {
                              return platform_.ShowMessageBox(skinFile, text, {}, {});
                            },
                            [this, configFolder = setup.ConfigFolder](bool save, const std::u16string& name) {
                              return platform_.ChooseProfileFile({save, ".macro", u"Macro", name, configFolder});
                            }};
    setupDialog_ = std::make_unique<TFormSetup>(*desktop, keyNames_, std::move(dialog));
  }
}

KeyAssignment::~KeyAssignment() = default;

std::vector<PopupItem> KeyAssignment::AssignmentMenuItems() {
  return MenuItems(AssignmentMenu(), CapabilitiesOf(devices_.CurrentDeviceObject()));
}

bool KeyAssignment::OpenAssignmentMenu(TClassDevice& device, TSkin& page, std::string_view control, int key) {
  // Only the current device's page may open the menu, because AssignFunction always works on the
  // current device.
  if (&device != devices_.CurrentDeviceObject()) return false;
  const int chosen = screen_.PopupAtControl(page, control, AssignmentMenuItems(), false);
  // A negative tag or one past the flat list gives false without touching the key.
  if (chosen < 0 || chosen >= static_cast<int>(FlatMenu().size())) return false;
  const AssignmentMenuItem& item = *FlatMenu()[static_cast<std::size_t>(chosen)];
  return AssignFunction(item.Name, key, item.Entry);
}

bool KeyAssignment::AssignFunction(std::string_view itemName, int key, int entry) {
  TClassDevice* device = devices_.CurrentDeviceObject();
  if (device == nullptr || entry < 0) return false;
  // A negative key gets no record, so every branch below returns false for it.
  std::optional<KeyAssignmentRecord> record = key >= 0 ? device->KeyRecord(key, -1) : std::nullopt;
  const bool launch = itemName == "AssignLaunch";
  // Launch and string items edit the key's text buffer in a text dialog; the record is written
  // back only after OK and a successful AssignTextFunction.
  if (launch || itemName == "AssignString") {
    int button = 0;
    auto buffer = launch ? device->LaunchPath(key, &button, -1) : device->SendText(key, &button, -1);
    if (!record || !buffer) return false;
    const AssignmentMenuItem* item = FindMenuItem(itemName);
    TextEntryRequest request{launch ? "skin_lanuch_program.ini" : "skin_send_string.ini",
                             {},
                             GetFixedText(*buffer, 0, KEY_TEXT_MAX_CHARS),
                             item != nullptr ? GetText(item->TextId) : std::u16string(),
                             GetText(launch ? TEXT_ENTER_OR_SELECT_PROGRAM : TEXT_PLEASE_ENTER_THE_STRING),
                             GetText(TEXT_THIS_FUNCTION_WORKS_WHEN_QLUMEN)};
    if (platform_.EditText(request) != DIALOG_OK) return false;
    if (!AssignTextFunction(*record, *buffer, button, entry, request.Text)) return false;
    return device->SetKeyRecord(key, -1, *record);
  }
  if (const std::optional<SetupMode> mode = SetupModeOfItem(itemName)) {
    if (!record || !setupDialog_) return false;
    // The setup dialog edits a work copy, so a cancel leaves the stored record untouched.
    KeyAssignmentRecord work = SetupWorkRecord(&*record, *mode, entry);
    if (setupDialog_->Execute(SetupSkinFile(*mode), *mode, work) != DIALOG_OK) return false;
    return device->SetKeyRecord(key, -1, work);
  }
  if (!record) return false;
  // Any other item is a catalogue function written straight into the record.
  AssignCatalogueFunction(*record, entry);
  return device->SetKeyRecord(key, -1, *record);
}

}  // namespace r36
