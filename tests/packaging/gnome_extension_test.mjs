// Runs both forms of the GNOME Shell extension under Node, against a stand-in Shell: the
// script form as GNOME 43 and 44 load it (imports.gi, init()), the module form as GNOME 45
// and later do (gi:// imports, the Extension class). Each form must report a new normal
// window once it is shown, with its process id, application id and title, and nothing else.
// Usage: node gnome_extension_test.mjs EXTENSIONS_FOLDER
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {register} from 'node:module';
import vm from 'node:vm';

// The Shell's modules, resolved to the stand-ins below.
const HOOKS = `
export async function resolve(specifier, context, next) {
  if (specifier.startsWith('gi://'))
    return {url: 'data:text/javascript,export default globalThis.fakeGi.' + specifier.slice(5), shortCircuit: true};
  if (specifier === 'resource:///org/gnome/shell/extensions/extension.js')
    return {url: 'data:text/javascript,export class Extension { constructor(metadata) { this.metadata = metadata; } }',
            shortCircuit: true};
  return next(specifier, context);
}`;
register('data:text/javascript,' + encodeURIComponent(HOOKS), import.meta.url);

class Signals {
    constructor() {
        this.handlers = new Map();
        this.nextId = 1;
    }

    connect(name, handler) {
        this.handlers.set(this.nextId, {name, handler});
        return this.nextId++;
    }

    disconnect(id) {
        assert.ok(this.handlers.delete(id), `disconnecting unknown handler ${id}`);
    }

    emit(name, ...args) {
        for (const {name: connected, handler} of [...this.handlers.values()]) {
            if (connected === name)
                handler(this, ...args);
        }
    }
}

const NORMAL = 0, DIALOG = 3;

class FakeWindow extends Signals {
    constructor({pid = 4242, type = NORMAL, entryId = null, wmClass = null, gtkId = null, title = 'a title'}) {
        super();
        Object.assign(this, {pid, type, entryId, wmClass, gtkId, title});
    }

    get_pid() { return this.pid; }
    get_window_type() { return this.type; }
    get_wm_class() { return this.wmClass; }
    get_gtk_application_id() { return this.gtkId; }
    get_title() { return this.title; }
}

const calls = [];
const fakeGi = {
    Gio: {DBus: {session: {call: (...args) => calls.push(args)}}, DBusCallFlags: {NO_AUTO_START: 1}},
    GLib: {Variant: class { constructor(type, values) { Object.assign(this, {type, values}); } }},
    Meta: {WindowType: {NORMAL, DIALOG}},
    Shell: {
        WindowTracker: {
            get_default: () => ({get_window_app: w => (w.entryId ? {get_id: () => w.entryId} : null)}),
        },
    },
};
globalThis.fakeGi = fakeGi;

const folder = process.argv[2];
const source = uuid => readFileSync(`${folder}/${uuid}/extension.js`, 'utf8');

// Each form as an object with enable() and disable(), on a fresh display.
const FORMS = {
    'script (GNOME 43, 44)': display => {
        const context = vm.createContext({imports: {gi: fakeGi}, global: {display}});
        return vm.runInContext(`${source('r36plus-gnome43@r36plus.github.io')}\ninit();`, context);
    },
    'module (GNOME 45 and later)': async display => {
        globalThis.global = {display};
        const url = 'data:text/javascript,' + encodeURIComponent(source('r36plus@r36plus.github.io'));
        const {default: R36PlusExtension} = await import(`${url}#${Math.random()}`);
        return new R36PlusExtension({uuid: 'r36plus@r36plus.github.io'});
    },
};

// A window shown after enable(), and the application id and process id reported for it
// (null: no report).
const CASES = [
    ['the desktop entry the Shell matched', {entryId: 'foot.desktop', wmClass: 'foot'}, 'foot', 4242],
    ['the window class without an entry', {wmClass: 'Game'}, 'Game', 4242],
    ['the class where the Shell made up an app', {entryId: 'window:7', wmClass: 'tool'}, 'tool', 4242],
    ['the GTK application id without a class', {gtkId: 'org.example.App'}, 'org.example.App', 4242],
    ['no process id known', {pid: -1, wmClass: 'x'}, 'x', 0],
    ['a dialog', {type: DIALOG, wmClass: 'foot'}, null, null],
];

for (const [form, load] of Object.entries(FORMS)) {
    for (const [name, window, appId, pid] of CASES) {
        const display = new Signals();
        const extension = await load(display);
        extension.enable();
        calls.length = 0;
        const created = new FakeWindow(window);
        display.emit('window-created', created);
        assert.equal(calls.length, 0, `${form}, ${name}: reported before it was shown`);
        created.emit('shown');
        const expected = appId === null ? [] : [[
            'org.r36plus.R36Plus', '/org/r36plus/WindowReports', 'org.r36plus.WindowReports', 'NewWindow',
            {type: '(uss)', values: [pid, appId, 'a title']}, null, 1, -1, null, null,
        ]];
        // Through JSON, as the script form's arrays come from a context of their own.
        assert.deepEqual(JSON.parse(JSON.stringify(calls)), expected, `${form}, ${name}`);
        assert.equal(created.handlers.size, 0, `${form}, ${name}: still connected to the shown window`);
        extension.disable();
    }

    const display = new Signals();
    const before = new FakeWindow({wmClass: 'early'});
    display.emit('window-created', before);
    const extension = await load(display);
    extension.enable();
    before.emit('shown');
    const closed = new FakeWindow({wmClass: 'brief'});
    display.emit('window-created', closed);
    closed.emit('unmanaged');
    closed.emit('shown');
    const pending = new FakeWindow({wmClass: 'pending'});
    display.emit('window-created', pending);
    calls.length = 0;
    extension.disable();
    pending.emit('shown');
    display.emit('window-created', new FakeWindow({wmClass: 'late'}));
    assert.deepEqual(calls, [], `${form}: reported a window from before enable(), a closed one or one after disable()`);
    assert.equal(display.handlers.size + pending.handlers.size + closed.handlers.size, 0,
        `${form}: disable() left handlers connected`);
    console.log(`ok: ${form}`);
}
