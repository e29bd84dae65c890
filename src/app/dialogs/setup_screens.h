/*
 * Lists, for each setup mode, the skin file and the control names that Execute passes to
 * BuildScreen as required and optional. SETUP_SCREENS is indexed by SetupMode, so its entry order
 * must match that enum and the TITLES array of the dialog. Each name must also match the name the
 * dialog's set-up and refresh code uses for that control. The two fire modes share one control
 * list but use different skin files.
 */
#pragma once
// The skin files of the setup dialog's modes and the controls each mode works with.

#include <array>
#include <string_view>

#include "app/dialogs/modal_dialog.h"

namespace r36 {

// Optional names for the combination, fire and macro-choice screens; the manager screen has its
// own optional list.
inline constexpr std::string_view SETUP_OPTIONAL[] = {"Exit"};
// None, Ctrl, Shift, Alt and Win+ are the check buttons that SetUpCombination makes and OnButton
// reads. Single Key is the button the key field is shown over, and Caption Single Key is its
// label.
inline constexpr std::string_view COMBINATION_CONTROLS[] = {
    "Caption Title", "Ok", "Cancel", "None", "Ctrl", "Shift", "Alt", "Win+", "Caption Single Key", "Single Key"};
// Shared by both fire screens. On the mouse screen btn opens the mouse-button menu, and on the
// keyboard screen it hosts the key field. The speed and times controls host the speed and repeat
// number fields. SetUpFire labels the three captions and the two hints.
inline constexpr std::string_view FIRE_CONTROLS[] = {
    "Caption Title",      "Ok",  "Cancel", "Button Caption", "Speed Caption", "Times Caption", "Speed Hint Caption",
    "Times Hint Caption", "btn", "speed",  "times"};
// Macro Select opens the menu of stored macros and shows the chosen name. The three Repeat buttons
// are made in one group, and their index is what SelectRepeatMode stores. SetUpMacroChoice labels
// the caption beside each of them.
inline constexpr std::string_view MACRO_CHOICE_CONTROLS[] = {"Caption Title",
                                                             "Ok",
                                                             "Cancel",
                                                             "Macro Select",
                                                             "Repeat Times",
                                                             "Repeat Always",
                                                             "Repeat Break",
                                                             "Caption Macro Select",
                                                             "Caption Repeat Times",
                                                             "Caption Repeat Always",
                                                             "Caption Repeat Break"};
// Without its own name field the macro manager renames a macro over its row.
inline constexpr std::string_view MACRO_MANAGER_OPTIONAL[] = {"Exit", "Edit_Macro_Name"};
// Required names for the manager screen. Of these, the dialog itself touches only Caption Title,
// Ok and Cancel, plus Macro_Select, which receives the selected macro's name from ShowMacroName,
// and Edit_Times, which hosts the repeat number field. The remaining names go with the
// MacroManager that is built on this screen.
inline constexpr std::string_view MACRO_MANAGER_CONTROLS[] = {"Caption Title",
                                                              "Ok",
                                                              "Cancel",
                                                              "BUTTON_New",
                                                              "BUTTON_Delete",
                                                              "BUTTON_Copy",
                                                              "BUTTON_ExportMacro",
                                                              "BUTTON_ImportMacro",
                                                              "BUTTON_List_MacroName",
                                                              "Macro_Select",
                                                              "Caption Macro Select",
                                                              "Caption Macro Name",
                                                              "Caption Insert Option",
                                                              "BUTTON_LoopTimes",
                                                              "BUTTON_LoopTimes_Until_Press",
                                                              "BUTTON_LoopTimes_Until_Release",
                                                              "Caption Edit Times",
                                                              "Caption BUTTON_LoopTimes_Until_Press",
                                                              "Caption BUTTON_LoopTimes_Until_Release",
                                                              "Edit_Times",
                                                              "Caption Delay Time",
                                                              "BUTTON_Delay_ON",
                                                              "BUTTON_Delay_OFF",
                                                              "BUTTON_Delay_ON_FIXED",
                                                              "Caption Delay On",
                                                              "Caption Delay Off",
                                                              "Caption Delay Fixed",
                                                              "Edit_Fixed_Delay",
                                                              "BUTTON_Delay_ON_OFF",
                                                              "Record After",
                                                              "Record Before",
                                                              "Caption Record After",
                                                              "Caption Record Before",
                                                              "Caption Record Mode",
                                                              "BUTTON_Start_Record",
                                                              "BUTTON_Record_Start",
                                                              "BUTTON_Record_Stop",
                                                              "BUTTON_List_key_sequence_ex",
                                                              "BUTTON_List_key_sequence_ex_No",
                                                              "BUTTON_List_key_sequence_ex_Device",
                                                              "BUTTON_List_key_sequence_ex_Action",
                                                              "BUTTON_List_key_sequence_ex_Key",
                                                              "Caption Key SeqEx NO",
                                                              "Caption Key SeqEx Device",
                                                              "Caption Key SeqEx Action",
                                                              "Caption Key SeqEx Key",
                                                              "Caption Macro Data",
                                                              "Insert_Delay",
                                                              "Macro_Item_Delete",
                                                              "Macro_Item_Up",
                                                              "Macro_Item_Down",
                                                              "Macro_Item_Insert",
                                                              "Macro_Item_Delete_All",
                                                              "Page Insert Option"};

// By mode: SetupMode::COMBINATION ... SetupMode::MACRO_CHOICE.
inline constexpr std::array<DialogScreenFile, 5> SETUP_SCREENS = {{
    {"skin_shortcut.ini", COMBINATION_CONTROLS, SETUP_OPTIONAL},
    {"skin_fire_button.ini", FIRE_CONTROLS, SETUP_OPTIONAL},
    {"skin_fire_keyboard.ini", FIRE_CONTROLS, SETUP_OPTIONAL},
    {"skin_macro_manager.ini", MACRO_MANAGER_CONTROLS, MACRO_MANAGER_OPTIONAL},
    {"skin_select_macro.ini", MACRO_CHOICE_CONTROLS, SETUP_OPTIONAL},
}};

}  // namespace r36
