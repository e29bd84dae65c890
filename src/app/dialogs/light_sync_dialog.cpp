// The light-synchronisation dialog: the device kinds that take part, the effect with its
// colour mode, speed and brightness, and the colour chooser. Every change is previewed on
// the devices while the dialog is open.

#include "app/dialogs/light_sync_dialog.h"

#include <array>

#include "app/dialogs/dialog_menu.h"
#include "skin/dialog_captions.h"
#include "text/languages.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t GREY = 0x808080;
// Icon b stands for zone bit 1<<b in both zones_ and the settings' Zones(), so this order must
// match those bits.
constexpr std::array<std::string_view, LIGHT_SYNC_ZONE_COUNT> ZONE_ICONS = {
    "Device Icon Keyboard", "Device Icon Mouse",   "Device Icon MousePad", "Device Icon Headset",
    "Device Icon Speaker",  "Device Icon Chassis", "Device Icon Fan",      "Device Icon Hub"};
// The effects by their number in the settings.
constexpr std::array<int, 4> EFFECT_TEXTS = {TEXT_ALL_LIGHT, TEXT_BREATHE, TEXT_COLORFUL_CYCLE, TEXT_LIGHT_TRAILS};
constexpr int EFFECT_ALL_LIGHT = 0;
constexpr int EFFECT_COLORFUL_CYCLE = 2;
// Index 0 is RGB mode (RgbMode 1) and index 1 is single-colour mode (RgbMode 0). Both are made
// check buttons in the same group.
constexpr std::array<std::string_view, 2> MODE_BUTTONS = {"Led RGB Mode", "Led Single Mode"};
constexpr int MODE_RADIO_GROUP = 3;
constexpr const char* EFFECT_SELECT = "Light Effect Select";
constexpr const char* SPEED = "Light Speed TrackBar";
constexpr const char* BRIGHTNESS = "Light Bright TrackBar";
// Speed and brightness sliders run from 0 to 3, and their positions are stored in the settings as
// bytes.
constexpr int LEVEL_MAX = 3;

struct Caption {
  std::string_view Name;
  // A label with TextId -1 gets empty text.
  int TextId;  // -1: no text
  int Alignment;
  int Points;
  std::uint32_t Colour;
};
constexpr Caption CAPTIONS[] = {
    {"Light Effect Caption", TEXT_BACKLIGHT_EFFECT, ALIGN_LEFT, 12, WHITE},
    {"Led Setup Caption", -1, ALIGN_LEFT, 12, WHITE},
    {"Led RGB Mode Caption", -1, ALIGN_LEFT, 12, WHITE},
    {"Led Single Mode Caption", -1, ALIGN_LEFT, 12, WHITE},
    {"Light Speed Caption", TEXT_SPEED, ALIGN_LEFT, 12, WHITE},
    {"Light Speed Slow Caption", TEXT_SLOW, ALIGN_CENTER, 10, GREY},
    {"Light Speed Fast Caption", TEXT_FAST, ALIGN_CENTER, 10, GREY},
    {"Light Bright Caption", TEXT_BRIGHTNESS, ALIGN_LEFT, 12, WHITE},
    {"Light Bright Off Caption", TEXT_DIM, ALIGN_CENTER, 10, GREY},
    {"Light Bright Bright Caption", TEXT_BRIGHT, ALIGN_CENTER, 10, GREY},
    {"Caption UserDef", TEXT_BASIC_COLOR, ALIGN_LEFT, 12, WHITE},
    {"Caption current color", TEXT_PREVIEW, ALIGN_LEFT, 10, GREY},
};
constexpr std::array<std::pair<std::string_view, std::u16string_view>, 3> PART_CAPTIONS = {
    {{"Color Preview R Caption", u"R:"}, {"Color Preview G Caption", u"G:"}, {"Color Preview B Caption", u"B:"}}};

// An effect number outside the table gives empty text, so the select button shows blank.
std::u16string EffectName(int effect) {
  return effect >= 0 && effect < static_cast<int>(EFFECT_TEXTS.size())
             ? GetText(EFFECT_TEXTS[static_cast<std::size_t>(effect)])
             : std::u16string();
}

// Returns the icon's bit index, or -1 for any name that is not a zone icon.
int ZoneOf(std::string_view name) {
  for (std::size_t b = 0; b < ZONE_ICONS.size(); ++b)
    if (ZONE_ICONS[b] == name) return static_cast<int>(b);
  return -1;
}

std::array<std::uint32_t, USER_COLOUR_COUNT> UserColoursOf(const LightSyncSettings& settings) {
  std::array<std::uint32_t, USER_COLOUR_COUNT> users{};
  for (int i = 0; i < USER_COLOUR_COUNT; ++i) users[static_cast<std::size_t>(i)] = settings.UserColor(i);
  return users;
}

}  // namespace

// The base class reads the folder and notifier from `setup` before setup_ is move-constructed from
// it, because base classes are initialised before members.
TFormLightSync::TFormLightSync(DialogDesktop& desktop, Host& host, LightSyncSetup setup)
    : ModalDialog(desktop, setup.SkinsFolder, setup.ModalNotify), setup_(std::move(setup)), chooser_(desktop, host) {
  chooser_.OnChanged = [this] { ColourChanged(); };
}

TFormLightSync::~TFormLightSync() { FreeScreens(); }

int TFormLightSync::Execute(std::string_view skinFile, LightSyncSettings& settings) {
  return RunOpen([&] {
    // The dialog edits a copy; the caller's settings change only after Ok.
    light_ = settings;
    chooser_.Reset(light_.Color(), UserColoursOf(light_));
    int result = DIALOG_CANCEL;
    // When the screen cannot be built, the result stays DIALOG_CANCEL, and the preview-stop
    // broadcast below still runs.
    if (BuildScreen({skinFile, LIGHT_SYNC_SCREEN.Required, LIGHT_SYNC_SCREEN.Optional})) {
      desktop_.PlaceDialog(*screen_);
      SetUpControls();
      ShowZones();
      RefreshLight();
      RefreshColourPart(true);
      // The first preview sends the whole copy to all zones (-1).
      Preview();
      if (setup_.Heartbeat) setup_.Heartbeat();
      result = desktop_.RunModal();
    }
    FreeScreens();
    if (result == DIALOG_OK) {
      // User colours and the current colour are taken from the chooser only now, since it edits
      // them apart from light_.
      for (int i = 0; i < USER_COLOUR_COUNT; ++i)
        light_.SetUserColor(i, chooser_.UserColours()[static_cast<std::size_t>(i)]);
      light_.SetColor(chooser_.Current());
      settings = light_;
    } else if (setup_.Broadcast) {
      setup_.Broadcast(nullptr, 0, 0, -1);
    }
    return result;
  });
}

// The chooser lets go of the screen before the window forgets it.
void TFormLightSync::FreeScreens() {
  chooser_.Attach(nullptr);
  FreeScreen();
}

void TFormLightSync::FieldEdited(std::string_view field) {
  // Field and panel reports are ignored while the dialog is closed.
  if (Open()) chooser_.FieldEdited(field);
}

void TFormLightSync::ColourPicked(const HsvColour& colour) {
  if (Open()) chooser_.PanelPicked(colour);
}

void TFormLightSync::SetUpControls() {
  TSkin& skin = *screen_;
  SetDialogTitle(skin, "Caption Title", GetText(TEXT_LIGHTING_SYNCHRONIZATION));
  SetDialogButton(skin, "Ok", GetText(TEXT_SAVE_83));
  SetDialogButton(skin, "Cancel", GetText(TEXT_CANCEL));
  for (const Caption& caption : CAPTIONS)
    SetDialogLabel(skin, caption.Name, caption.TextId < 0 ? std::u16string() : GetText(caption.TextId),
                   caption.Alignment, caption.Points, caption.Colour);
  for (const auto& [name, text] : PART_CAPTIONS) SetDialogLabel(skin, name, text, ALIGN_RIGHT, 10, GREY);
  for (std::string_view icon : ZONE_ICONS) {
    // Every icon starts unticked and disabled, and ShowZones then enables the kinds present.
    skin.MakeCheckButton(icon, -1, false);
    skin.SetButtonEnabled(icon, false);
  }
  SetDialogButton(skin, EFFECT_SELECT, u"");
  skin.MakeCheckButton(MODE_BUTTONS, MODE_RADIO_GROUP, false);
  // Sliders start at 0; RefreshLight then sets their real positions.
  for (const char* slider : {SPEED, BRIGHTNESS}) skin.MakeSlider(slider, SliderSetup{0, LEVEL_MAX, 0});
  chooser_.Attach(screen_.get());
}

// The kinds of the devices present can be ticked; ticked are those the settings name.
void TFormLightSync::ShowZones() {
  for (std::size_t b = 0; b < ZONE_ICONS.size(); ++b) {
    // For example, zones_ 0b101 enables the keyboard and mouse pad icons.
    const std::uint32_t bit = 1u << b;
    const bool present = (zones_ & bit) != 0;
    screen_->SetButtonEnabled(ZONE_ICONS[b], present);
    // A kind that is absent is never ticked, even when the settings name it.
    screen_->SetButtonChecked(ZONE_ICONS[b], present && (light_.Zones() & bit) != 0);
  }
}

void TFormLightSync::RefreshLight() {
  TSkin& skin = *screen_;
  skin.SetSliderPosition(BRIGHTNESS, light_.Brightness());
  skin.SetButtonText(EFFECT_SELECT, EffectName(light_.Effect()));
  skin.SetSliderPosition(SPEED, light_.Speed());
  // Speed is enabled in RGB mode or for any effect other than all-light. Single-colour mode with
  // effect 0 disables it.
  skin.SetButtonEnabled(SPEED, light_.RgbMode() == 1 || light_.Effect() != EFFECT_ALL_LIGHT);
  skin.SetButtonChecked(MODE_BUTTONS[0], light_.RgbMode() == 1);
  skin.SetButtonChecked(MODE_BUTTONS[1], light_.RgbMode() != 1);
}

// One colour is edited only in single-colour mode and with an effect that has a colour.
void TFormLightSync::RefreshColourPart(bool modeSwitch) {
  chooser_.SetEditable(light_.RgbMode() == 0 && light_.Effect() != EFFECT_COLORFUL_CYCLE);
  chooser_.Refresh(modeSwitch, modeSwitch);
}

void TFormLightSync::Preview(int zone) {
  // The call passes confirmed 0 and preview 1, and the zone defaults to -1 (all).
  if (setup_.Broadcast) setup_.Broadcast(&light_, 0, 1, zone);
}

void TFormLightSync::ColourChanged() {
  if (!Open()) return;
  // The chooser's colour becomes the settings' colour at once, so the preview follows each pick.
  light_.SetColor(chooser_.Current());
  RefreshColourPart(false);
  Preview();
}

void TFormLightSync::OnButton(TSkinButton& button) {
  // Buttons the chooser handles do not reach the dialog's own handling.
  if (chooser_.HandleButton(button)) return;
  const std::string_view name = button.Name;
  if (name == EFFECT_SELECT) return ChooseEffect(button);
  // The button's Checked state after the press decides the bit; only that zone's devices get the
  // new preview.
  if (const int zone = ZoneOf(name); zone >= 0) {
    const std::uint32_t bit = 1u << zone;
    light_.SetZones(button.Checked ? light_.Zones() | bit : light_.Zones() & ~bit);
    return Preview(zone);
  }
  // These steps are not exclusive; a name matching none of them changes nothing and sends no
  // preview.
  if (name == SPEED) light_.SetSpeed(static_cast<std::uint8_t>(button.Slider.Position));
  if (name == BRIGHTNESS) light_.SetBrightness(static_cast<std::uint8_t>(button.Slider.Position));
  if (name == MODE_BUTTONS[0] || name == MODE_BUTTONS[1]) light_.SetRgbMode(name == MODE_BUTTONS[0] ? 1 : 0);
  if (name == SPEED || name == BRIGHTNESS || name == MODE_BUTTONS[0] || name == MODE_BUTTONS[1]) {
    // The colour mode decides whether the speed applies as well as whether there is a colour.
    RefreshLight();
    RefreshColourPart(false);
    Preview();
  }
}

void TFormLightSync::ChooseEffect(const TSkinButton& button) {
  std::vector<PopupItem> items;
  for (int tag = 0; tag < static_cast<int>(EFFECT_TEXTS.size()); ++tag)
    items.push_back({.Caption = EffectName(tag), .Tag = tag, .Default = tag == light_.Effect()});
  const int chosen = desktop_.PopupMenu(MenuUnder(button, desktop_.DialogOrigin(), std::move(items)));
  // -1 means the menu was dismissed. The check also returns when the screen is gone once the menu
  // closes.
  if (chosen < 0 || chosen >= static_cast<int>(EFFECT_TEXTS.size()) || !screen_) return;
  light_.SetEffect(static_cast<std::uint8_t>(chosen));
  RefreshLight();
  RefreshColourPart(false);
  Preview();
}

}  // namespace r36
