// Tells r36plus of each new normal window: its process id, the application id the Shell
// knows it by and its title. A window is reported when it is first shown, as a Wayland
// client sets its application id and title after its window is made. The windows there at
// enable() are not new; r36plus not running makes the calls fail unheard.
const REPORTS_BUS_NAME = 'org.r36plus.R36Plus';
const REPORTS_PATH = '/org/r36plus/WindowReports';
const REPORTS_INTERFACE = 'org.r36plus.WindowReports';

class WindowReporter {
    enable() {
        this._waiting = new Map();
        this._created = global.display.connect('window-created', (display, window) => this._wait(window));
    }

    disable() {
        global.display.disconnect(this._created);
        for (const [window, ids] of this._waiting)
            ids.forEach(id => window.disconnect(id));
        this._waiting = null;
    }

    _wait(window) {
        const ids = [
            window.connect('shown', () => this._shown(window)),
            window.connect('unmanaged', () => this._forget(window)),
        ];
        this._waiting.set(window, ids);
    }

    _forget(window) {
        this._waiting.get(window).forEach(id => window.disconnect(id));
        this._waiting.delete(window);
    }

    _shown(window) {
        this._forget(window);
        if (window.get_window_type() !== Meta.WindowType.NORMAL)
            return;
        const parameters = new GLib.Variant('(uss)',
            [Math.max(window.get_pid(), 0), applicationId(window), window.get_title() ?? '']);
        Gio.DBus.session.call(REPORTS_BUS_NAME, REPORTS_PATH, REPORTS_INTERFACE, 'NewWindow', parameters,
            null, Gio.DBusCallFlags.NO_AUTO_START, -1, null, null);
    }
}

// The id of the desktop entry the Shell matched the window to, else the window's own
// application id (its Wayland app id or X11 class).
function applicationId(window) {
    const app = Shell.WindowTracker.get_default().get_window_app(window);
    const entryId = app?.get_id() ?? '';
    if (entryId.endsWith('.desktop'))
        return entryId.slice(0, -'.desktop'.length);
    return window.get_wm_class() ?? window.get_gtk_application_id() ?? '';
}
