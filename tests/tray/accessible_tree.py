#!/usr/bin/python3
# What a screen reader sees of r36plus, read through AT-SPI (pyatspi).
# Usage: accessible_tree.py COMMAND [ARGUMENT]
# Works on the main window, or on the program's window named in R36_WINDOW ("active" for the
# one that is active, a dialog say).
#   check [LEAST]   every shown control of the window has a name and a known role, and
#                   there are at least LEAST of them (20 unless given); prints them, one
#                   "role: name" a line
#   focused         the name of the control that has the keyboard focus
#   typed           the text that the control with the keyboard focus holds
#   beside LABEL    the name of the control to the right of the label LABEL on its row
#   do ROLE NAME ACTION
#                   runs the accessible action of the shown control of that role and name
#   has ROLE NAME STATE
#                   whether that control is in the state (checked, enabled, focused...)
#   menu ITEM [SUBITEM...]
#                   in the popup menu that has just opened (with no item chosen), chooses the
#                   item of that name as a keyboard user does: Down until it has the focus,
#                   Right into its submenu for each SUBITEM, then Return; fails naming the
#                   item that its menu lacks, with the items the menu holds
#   progress SECONDS
#                   listens, as a screen reader does, to the values a progress bar of the
#                   window announces: prints "listening", then each value as "VALUE
#                   MAXIMUM", until one is the maximum; fails when none is in SECONDS
# Exits 1, with the reason, when the window or the control is not there.
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PROGRAM = "R36 Plus"
WINDOW = os.environ.get("R36_WINDOW") or PROGRAM
ITEM_ROLES = {pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL}
MENU_ITEM_ROLES = {pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM, pyatspi.ROLE_MENU}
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


def typed():
    for control in shown_controls(main_window()):
        if control.getState().contains(pyatspi.STATE_FOCUSED) and control.getRole() == pyatspi.ROLE_TEXT:
            print(control.queryText().getText(0, -1))
            return
    fail("no text field has the focus")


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


def run_until(condition, seconds):
    """Runs the event loop until condition() holds; False when seconds passed first."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        if not context.iteration(False):
            time.sleep(0.02)
    return True


def item_key(item):
    return (item.parent.name, item.getIndexInParent(), item.name)


def menu(*path):
    # Qt's menus are not children of any window in the tree: their items are met through
    # the focus events they send as the keys move through them.
    heard = []

    def on_focus(event):
        if event.source.getRole() in MENU_ITEM_ROLES and (event.type.startswith("focus") or event.detail1):
            heard.append(event.source)

    pyatspi.Registry.registerEventListener(on_focus, "focus", "object:state-changed:focused")
    run_until(lambda: False, 0.5)  # the program learns that someone listens
    item = None

    def press(key):
        before = item_key(item) if item is not None else None
        subprocess.run(["xdotool", "key", key], check=True)
        if not run_until(lambda: heard and item_key(heard[-1]) != before, 5):
            fail("%s moved to no other menu item (at '%s')" % (key, item.name if item else "none"))
        run_until(lambda: False, 0.1)
        return heard[-1]

    for depth, name in enumerate(path):
        item = press("Right" if depth else "Down")
        menu_node = item.parent
        names = [child.name for child in menu_node if child is not None and child.getRole() in MENU_ITEM_ROLES]
        if name not in names:
            fail("the menu '%s' has no item '%s'; it holds: %s" % (menu_node.name, name, ", ".join(names)))
        for _ in names:
            if item.name == name:
                break
            item = press("Down")
        if item.name != name:
            fail("Down never reached '%s' in the menu '%s' (is it disabled?)" % (name, menu_node.name))
    subprocess.run(["xdotool", "key", "Return"], check=True)


COMMANDS = {"check": check, "focused": focused, "typed": typed, "beside": beside, "do": do, "has": has, "menu": menu,
            "progress": progress}
if len(sys.argv) < 2 or sys.argv[1] not in COMMANDS:
    fail(__doc__ or "usage: accessible_tree.py check|focused|typed|beside|do|has|menu|progress ...")
COMMANDS[sys.argv[1]](*sys.argv[2:])
