"""A screen reader's view of the program, through AT-SPI (pyatspi): the window's role and
name, the controls' roles, names and states, the copy button's key binding, what each swatch
says it shows (in either palette, told anew when the palette changes), the announcement when
the chosen swatch changes, copying by the copy button's action, and that calls on interfaces
the controls do not have (editing their text, copying it to the clipboard) and malformed
property calls are refused and end nothing. Run by screen_reader_test.sh, inside a private D-Bus session with the AT-SPI bus,
with the program already started. Exits 0 when all holds; prints what does not.
"""
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import Gio, GLib

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def wait_until(condition, seconds=30.0):
    """Runs the event loop until the condition holds or the deadline passes."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        if condition():
            return True
        time.sleep(0.02)
    return False


def find_application():
    found = []

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            child = desktop.getChildAtIndex(i)
            if child is not None and child.name.startswith("hueplate"):  # hueplate_asan too
                found.append(child)
                return True
        return False

    return found[0] if wait_until(look, 20.0) else None


def controls(application):
    """The window's controls by name: (role, checked, action names, the accessible). The role
    is AT-SPI's number: its name differs between releases ("push button", then "button")."""
    window = application.getChildAtIndex(0)
    result = {}
    for i in range(window.childCount):
        control = window.getChildAtIndex(i)
        try:
            action = control.queryAction()
            actions = [action.getName(k) for k in range(action.nActions)]
        except NotImplementedError:
            actions = []
        checked = control.getState().contains(pyatspi.STATE_CHECKED)
        result[control.name] = (control.getRole(), checked, actions, control)
    return result


def spoken_colours():
    """What each swatch must say it shows, per palette: the suites' shared table."""
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "expected_palettes.h"), encoding="utf-8") as header:
        text = header.read()
    table = text[text.index("kSpokenColours"):]
    words = re.findall(r'"([^"]*)"', table[:table.index("}};")])
    return [words[:8], words[8:16]]


def descriptions(application):
    seen = controls(application)
    return [seen[name][3].description if name in seen else None
            for name in ["Colour code %d" % n for n in range(1, 9)]]


def press(control):
    action = control.queryAction()
    names = [action.getName(k) for k in range(action.nActions)]
    action.doAction(names.index("Press"))


def clipboard():
    return subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING"],
                          capture_output=True, timeout=5).stdout


# Calls a client may make on any object, whether it has the interface or not: text edits with
# absurd offsets, and copying or cutting its text to the clipboard.
HOSTILE_CALLS = [
    ("org.a11y.atspi.EditableText", "DeleteText", "(ii)", (0, -2147483648)),
    ("org.a11y.atspi.EditableText", "InsertText", "(isi)", (0, "x", 2147483647)),
    ("org.a11y.atspi.EditableText", "CopyText", "(ii)", (0, 5)),
    ("org.a11y.atspi.EditableText", "CutText", "(ii)", (0, 5)),
    ("org.a11y.atspi.EditableText", "SetTextContents", "(s)", ("x",)),
    ("org.a11y.atspi.Text", "GetText", "(ii)", (0, -1)),
]


def accessibility_bus():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType("(s)"), 0, 5000, None).unpack()[0]
    return Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)


# Property calls as any client may make them, and the error each must be refused with: the
# malformed ones (no arguments, the interface alone), the whole list at once, and properties
# of interfaces the controls do not have.
PROPERTIES = "org.freedesktop.DBus.Properties"
REFUSED_PROPERTY_CALLS = [
    ("Get", "()", (), "org.freedesktop.DBus.Error.InvalidArgs"),
    ("Get", "(s)", ("org.a11y.atspi.Accessible",), "org.freedesktop.DBus.Error.InvalidArgs"),
    ("Get", "(si)", ("org.a11y.atspi.Accessible", 1), "org.freedesktop.DBus.Error.InvalidArgs"),
    ("Set", "(ss)", ("org.a11y.atspi.Value", "CurrentValue"),
     "org.freedesktop.DBus.Error.InvalidArgs"),
    ("GetAll", "(s)", ("org.a11y.atspi.Accessible",), "org.freedesktop.DBus.Error.NotSupported"),
    ("GetAll", "()", (), "org.freedesktop.DBus.Error.NotSupported"),
    ("Get", "(ss)", ("org.a11y.atspi.Text", "CaretOffset"),
     "org.freedesktop.DBus.Error.UnknownInterface"),
    ("Set", "(ssv)", ("org.a11y.atspi.Value", "CurrentValue", GLib.Variant("d", 1.0)),
     "org.freedesktop.DBus.Error.UnknownInterface"),
    ("Frobnicate", "()", (), "org.freedesktop.DBus.Error.UnknownMethod"),
]


def refusal(bus, name, path, method, signature, arguments):
    """The error a property call on the object is answered with; None when it is answered."""
    try:
        bus.call_sync(name, path, PROPERTIES, method, GLib.Variant(signature, arguments), None,
                      0, 10000, None)
    except GLib.Error as error:
        return Gio.DBusError.get_remote_error(error)
    return None


def property_calls_refused(bus, name, control, label):
    """Each refused property call on the control of the program named `name` on the bus."""
    for method, signature, arguments, expected in REFUSED_PROPERTY_CALLS:
        got = refusal(bus, name, control.path, method, signature, arguments)
        check(got == expected, "%s.%s%s on %s got %s, not %s"
              % (PROPERTIES, method, signature, label, got, expected))


def call_everything(bus, control):
    """Each hostile call on the control; the interfaces it has, as it says."""
    for interface, method, signature, arguments in HOSTILE_CALLS:
        try:
            bus.call_sync(control.app.bus_name, control.path, interface, method,
                          GLib.Variant(signature, arguments), None, 0, 10000, None)
        except GLib.Error:
            pass  # refused, as it should be


def main():
    application = find_application()
    if application is None:
        print("FAIL: the program never appeared on the accessibility bus")
        return 1
    seen = controls(application)
    swatches = ["Colour code %d" % n for n in range(1, 9)]
    for n, name in enumerate(swatches):
        check(name in seen, "no control named %r" % name)
        if name in seen:
            role, checked, actions, _ = seen[name]
            check(role == pyatspi.ROLE_RADIO_BUTTON,
                  "%s is a %s, not a radio button" % (name, seen[name][3].getRoleName()))
            check(checked == (n == 0), "%s checked is %s at start" % (name, checked))
            check(actions[:1] == ["Press"], "%s's first action is %s" % (name, actions[:1]))
    for name, checked in (("Mission Briefing Colors", True), ("Trigger Text Colors", False)):
        check(seen.get(name, (None,))[0] == pyatspi.ROLE_RADIO_BUTTON,
              "%s is no radio button" % name)
        check(seen.get(name, ("", None))[1] == checked, "%s checked is wrong" % name)
    clip = seen.get("Copy into Clipboard")
    check(clip is not None and clip[0] == pyatspi.ROLE_PUSH_BUTTON,
          "Copy into Clipboard is no push button")
    check(clip is not None and clip[2][:1] == ["Press"], "the copy button's action is not Press")
    binding = clip[3].queryAction().getKeyBinding(0) if clip is not None else ""
    check(binding == "Alt+C", "the copy button's key binding is %r, not Alt+C" % binding)
    # The window is a dialog named by its title, as a screen reader speaks it.
    window = application.getChildAtIndex(0)
    check(window.getRole() == pyatspi.ROLE_DIALOG and window.name == "Hueplate",
          "the window is a %s named %r, not a dialog named Hueplate"
          % (window.getRoleName(), window.name))
    spoken = spoken_colours()
    check(descriptions(application) == spoken[0],
          "the swatches say %s, not %s" % (descriptions(application), spoken[0]))
    check(clip is not None and clip[3].description == "",
          "the copy button's description is %r" % (clip[3].description if clip else None))
    if failures:
        return 1

    # The other palette, by the radio button's action: the seven swatches whose colour changes
    # say so, and then say their new colours; code 8 stays invisible.
    described = []
    pyatspi.Registry.registerEventListener(
        lambda event: described.append(event.source.name),
        "object:property-change:accessible-description")
    seen["Trigger Text Colors"][3].queryAction().doAction(0)
    check(wait_until(lambda: descriptions(application) == spoken[1]),
          "after the switch the swatches say %s, not %s" % (descriptions(application), spoken[1]))
    changed = ["Colour code %d" % n for n in range(1, 8)]
    check(wait_until(lambda: sorted(set(described)) == changed),
          "the description changes told were %s, not those of %s" % (described, changed))
    check("Colour code 8" not in described, "code 8 was told a change it never had")

    # Choosing the sixth swatch by its action: it becomes checked, the first one not, and the
    # change is announced.
    announced = []
    pyatspi.Registry.registerEventListener(
        lambda event: announced.append((event.source.name, event.detail1)),
        "object:state-changed:checked")
    press(seen["Colour code 6"][3])
    check(wait_until(lambda: controls(application)["Colour code 6"][1]
                     and not controls(application)["Colour code 1"][1]),
          "pressing Colour code 6 did not make it the checked one")
    check(wait_until(lambda: ("Colour code 6", 1) in announced),
          "the change was not announced: %s" % announced)

    # The copy button's action copies exactly the chosen code.
    press(clip[3])
    check(wait_until(lambda: clipboard() == b"\x06"),
          "the clipboard holds %r, not the code 6" % clipboard())

    # No text or editable text on any control, and calls on them change nothing: the code
    # stays on the clipboard, the program runs on and its controls still answer.
    bus = accessibility_bus()
    bus_name = clip[3].app.bus_name
    for name, (_, _, _, control) in controls(application).items():
        interfaces = control.get_interfaces()
        check("Text" not in interfaces and "EditableText" not in interfaces,
              "%s offers %s" % (name, interfaces))
        call_everything(bus, control)
        property_calls_refused(bus, bus_name, control, name)
    property_calls_refused(bus, bus_name, application, "the application")
    check(clipboard() == b"\x06", "after the text calls the clipboard holds %r" % clipboard())
    # A property read as a screen reader reads one still answers.
    name = bus.call_sync(bus_name, clip[3].path, PROPERTIES, "Get",
                         GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")),
                         GLib.VariantType("(v)"), 0, 10000, None).unpack()[0]
    check(name == "Copy into Clipboard", "the copy button's Name property is %r" % name)
    after = controls(application)
    check(after.get("Colour code 6", (None, False))[1],
          "after the text calls Colour code 6 is no longer the checked one")
    press(after["Copy into Clipboard"][3])
    check(wait_until(lambda: clipboard() == b"\x06"), "the copy after the text calls failed")
    if not failures:
        print("screen reader: every control found, choosing and copying work, text calls refused")
    return 1 if failures else 0


sys.exit(main())
