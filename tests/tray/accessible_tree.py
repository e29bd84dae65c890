#!/usr/bin/python3
# What a screen reader sees of r36plus, read through AT-SPI (pyatspi).
# Usage: accessible_tree.py COMMAND [ARGUMENT]
# Works on the main window, or on the program's window named in R36_WINDOW ("active" for the
# one that is active, a dialog say).
#   check [MIN]     every shown control of the window (at least MIN, 20 unless given) has a
#                   name and a known role;
#                   prints them, one "role: name" a line
#   focused         the name of the control that has the keyboard focus
#   beside LABEL    the name of the control to the right of the label LABEL on its row
#   do ROLE NAME ACTION
#                   runs the accessible action of the shown control of that role and name
# Exits 1, with the reason, when the window or the control is not there.
import os
import sys

import pyatspi

PROGRAM = "R36 Plus"
WINDOW = os.environ.get("R36_WINDOW") or PROGRAM
ITEM_ROLES = {pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL}
KNOWN_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_PROGRESS_BAR, pyatspi.ROLE_IMAGE, pyatspi.ROLE_LABEL,
    pyatspi.ROLE_PANEL, pyatspi.ROLE_TEXT, pyatspi.ROLE_LIST,
} | ITEM_ROLES


def fail(reason):
    print(reason, file=sys.stderr)
    sys.exit(1)


def wanted(window):
    state = window.getState()
    if not state.contains(pyatspi.STATE_VISIBLE):
        return False
    return state.contains(pyatspi.STATE_ACTIVE) if WINDOW == "active" else window.name == WINDOW


def main_window():
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != PROGRAM:
            continue
        for window in app:
            if window is not None and wanted(window):
                return window
    fail("no window '%s' in the accessible tree" % WINDOW)


def shown_controls(node):
    """The visible descendants of node, depth first."""
    for child in node:
        if child is None or not child.getState().contains(pyatspi.STATE_VISIBLE):
            continue
        yield child
        yield from shown_controls(child)


def find(role, name):
    for control in shown_controls(main_window()):
        if control.getRoleName() == role and control.name == name:
            return control
    fail("no shown %s '%s'" % (role, name))


def check(minimum="20"):
    controls = list(shown_controls(main_window()))
    if len(controls) < int(minimum):
        fail("only %d controls in the tree" % len(controls))
    for control in controls:
        print("%s: %s" % (control.getRoleName(), control.name))
        if not control.name or control.getRole() not in KNOWN_ROLES:
            fail("a control without a name or role: %s '%s'" % (control.getRoleName(), control.name))


def focused():
    for control in shown_controls(main_window()):
        if not control.getState().contains(pyatspi.STATE_FOCUSED):
            continue
        # Qt marks a list's current row focused whether the list has the focus or not.
        if control.getRole() in ITEM_ROLES and not control.parent.getState().contains(pyatspi.STATE_FOCUSED):
            continue
        print(control.name)
        return
    print("")


def beside(label_name):
    label = find("label", label_name).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    middle = label.y + label.height // 2
    best = None
    for control in shown_controls(main_window()):
        if control.getRole() == pyatspi.ROLE_LABEL:
            continue
        box = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if box.y <= middle < box.y + box.height and box.x >= label.x + label.width:
            if best is None or box.x < best[0]:
                best = (box.x, control.name)
    if best is None:
        fail("nothing beside '%s'" % label_name)
    print(best[1])


def do(role, name, action_name):
    action = find(role, name).queryAction()
    for index in range(action.nActions):
        if action.getName(index) == action_name:
            action.doAction(index)
            return
    fail("%s '%s' has no action %s" % (role, name, action_name))


COMMANDS = {"check": check, "focused": focused, "beside": beside, "do": do}
if len(sys.argv) < 2 or sys.argv[1] not in COMMANDS:
    fail(__doc__ or "usage: accessible_tree.py check|focused|beside LABEL|do ROLE NAME ACTION")
COMMANDS[sys.argv[1]](*sys.argv[2:])
