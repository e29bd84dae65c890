#!/usr/bin/python3
# What a screen reader sees of r36plus, read through AT-SPI (pyatspi).
# Usage: accessible_tree.py COMMAND [ARGUMENT]
# Works on the main window, or on the program's window named in R36_WINDOW ("active" for the
# one that is active, a dialog say).
#   check [LEAST]   every shown control of the window has a name and a known role, and
#                   there are at least LEAST of them (20 unless given); prints them, one
#                   "role: name" a line
#   focused         the name of the control that has the keyboard focus
#   beside LABEL    the name of the control to the right of the label LABEL on its row
#   do ROLE NAME ACTION
#                   runs the accessible action of the shown control of that role and name
#   has ROLE NAME STATE
#                   whether that control is in the state (checked, enabled, focused...)
#   progress SECONDS
#                   listens, as a screen reader does, to the values a progress bar of the
#                   window announces: prints "listening", then each value as "VALUE
#                   MAXIMUM", until one is the maximum; fails when none is in SECONDS
# Exits 1, with the reason, when the window or the control is not there.
import os
import sys

import pyatspi
from gi.repository import GLib

PROGRAM = "R36 Plus"
WINDOW = os.environ.get("R36_WINDOW") or PROGRAM
ITEM_ROLES = {pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL}
KNOWN_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_PROGRESS_BAR, pyatspi.ROLE_IMAGE, pyatspi.ROLE_LABEL,
    pyatspi.ROLE_PANEL, pyatspi.ROLE_TEXT, pyatspi.ROLE_LIST, pyatspi.ROLE_COLOR_CHOOSER,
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


def check(least="20"):
    controls = list(shown_controls(main_window()))
    if len(controls) < int(least):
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


def has(role, name, state):
    if not find(role, name).getState().contains(getattr(pyatspi, "STATE_" + state.upper())):
        fail("%s '%s' is not %s" % (role, name, state))


def window_of(control):
    while control.parent is not None and control.parent.getRole() != pyatspi.ROLE_APPLICATION:
        control = control.parent
    return control.name


def progress(seconds):
    window = main_window().name
    heard = []

    def on_value(event):
        bar = event.source
        if bar.getRole() != pyatspi.ROLE_PROGRESS_BAR or window_of(bar) != window:
            return
        value = bar.queryValue()
        heard.append((int(value.currentValue), int(value.maximumValue)))
        print("%d %d" % heard[-1], flush=True)
        if heard[-1][0] >= heard[-1][1] > 0:
            pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(on_value, "object:property-change:accessible-value")
    GLib.timeout_add(int(float(seconds) * 1000), pyatspi.Registry.stop)
    print("listening", flush=True)
    pyatspi.Registry.start()
    if not heard or heard[-1][0] < heard[-1][1]:
        fail("no progress bar was heard reaching its maximum in %s s" % seconds)


COMMANDS = {"check": check, "focused": focused, "beside": beside, "do": do, "has": has, "progress": progress}
if len(sys.argv) < 2 or sys.argv[1] not in COMMANDS:
    fail(__doc__ or "usage: accessible_tree.py check|focused|beside|do|has|progress ...")
COMMANDS[sys.argv[1]](*sys.argv[2:])
