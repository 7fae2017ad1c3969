"""The calculator as an assistive technology meets it: started on the desktop that
desktop_session.sh made, found on the accessibility bus, its controls looked up by name and
driven through AT-SPI."""

import os
import subprocess
import time
import xml.etree.ElementTree as ElementTree

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402
import pyatspi  # noqa: E402

from arithmetic_constants import MAX_PRODUCT_CHARS  # noqa: E402

# A query that takes longer than this has hung the program: every answer is local and at once.
QUERY_TIMEOUT_MS = 2000
Atspi.set_timeout(QUERY_TIMEOUT_MS, 10 * QUERY_TIMEOUT_MS)

ATSPI = "org.a11y.atspi."
FIELDS = ("число 1", "число 2", "результат", "для заметок", "предыдущий результат")
MEMO = "веб-адрес"


def digits(count):
    return "".join(str(1 + i % 9) for i in range(count))


# Two operands one character too long for a product, the second of 16 digits.
TOO_LONG_FOR_A_PRODUCT = (digits(MAX_PRODUCT_CHARS + 1 - 16), digits(16))


def pump(seconds):
    """Lets the accessibility bus deliver its events for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.01)


def wait_for(condition, seconds=60, what="a condition"):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        pump(0.05)
    raise AssertionError("timed out waiting for " + what)


class Declared:
    """What an object's introspection declares: interfaces, their methods with in- and
    out-signatures, and their properties with type and whether they can be set."""

    def __init__(self, xml):
        self.methods, self.properties = {}, {}
        for interface in ElementTree.fromstring(xml).iter("interface"):
            name = interface.get("name")
            if not name.startswith(ATSPI):
                continue
            self.methods[name] = {
                m.get("name"): (
                    "".join(a.get("type") for a in m.iter("arg")
                            if a.get("direction", "in") == "in"),
                    "".join(a.get("type") for a in m.iter("arg") if a.get("direction") == "out"))
                for m in interface.iter("method")}
            self.properties[name] = {p.get("name"): (p.get("type"), "write" in p.get("access"))
                                     for p in interface.iter("property")}


class Calculator:
    """One run of the program, ended by its process id."""

    def __init__(self, program, env=None):
        self.process = subprocess.Popen([program], env={**os.environ, **(env or {})})
        self.app = wait_for(self._find_app, 120, "the calculator's window on the accessibility bus")
        self.frame = self.app[0]
        wait_for(lambda: self.frame.getState().contains(pyatspi.STATE_SHOWING), 60,
                 "its window shown")

    def _find_app(self):
        # Under the GTK platform theme GTK registers the process as an application of its own,
        # without windows.
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == self.process.pid \
                        and app.getChildCount() > 0:
                    return app
            except GLib.Error:
                pass
        return None

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def all(self, role=None):
        found = []

        def walk(obj):
            for child in obj:
                if child is None:
                    continue
                if role is None or child.getRole() == role:
                    found.append(child)
                walk(child)

        walk(self.frame)
        return found

    def every_object(self):
        """The application, its window and every object in the window."""
        return [self.app, self.frame] + self.all()

    def named(self, name, role):
        for obj in self.all(role):
            if obj.name == name:
                return obj
        raise AssertionError("no %s named %r" % (pyatspi.Role(role), name))

    def field(self, name):
        return self.named(name, pyatspi.ROLE_TEXT)

    def button(self, name):
        return self.named(name, pyatspi.ROLE_PUSH_BUTTON)

    def type_into(self, name, text):
        """Sets a field's text as an on-screen keyboard or a dictation tool does."""
        field = self.field(name)
        field.queryEditableText().setTextContents(text)
        wait_for(lambda: text_of(field) == text, 60, "%r in %s" % (text, name))

    def press(self, name):
        self.button(name).queryAction().doAction(0)

    @staticmethod
    def extents(obj):
        box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height


class Bus:
    """Raw calls on the accessibility bus, for what pyatspi cannot send or read back."""

    def __init__(self):
        session = Gio.bus_get_sync(Gio.BusType.SESSION)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                    None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE,
                                    QUERY_TIMEOUT_MS).unpack()[0]
        self.connection = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)

    def call(self, obj, interface, method, signature="", *args):
        """The reply's values, or the D-Bus error raised; a reply that takes longer than
        QUERY_TIMEOUT_MS raises GLib.Error with Gio.IOErrorEnum.TIMED_OUT."""
        return self.call_on(obj, "org.a11y.atspi." + interface, method, signature, *args)

    def declared(self, obj):
        """What the object declares in its introspection."""
        return Declared(self.call_on(obj, "org.freedesktop.DBus.Introspectable", "Introspect")[0])

    def call_on(self, obj, interface, method, signature="", *args):
        """As call, on an interface named in full ("org.freedesktop.DBus.Properties")."""
        parameters = GLib.Variant("(%s)" % signature, args) if signature else None
        return self.connection.call_sync(obj.app.bus_name, obj.path, interface, method, parameters,
                                         None, Gio.DBusCallFlags.NONE, QUERY_TIMEOUT_MS).unpack()


def text_of(obj):
    text = obj.queryText()
    return text.getText(0, text.characterCount)
