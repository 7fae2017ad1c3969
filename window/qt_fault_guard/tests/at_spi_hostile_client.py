"""A seeded randomized hostile AT-SPI client: it walks every object of the calculator's window,
calls every interface and method each declares, and Properties with every declared and
undeclared name, with random and extreme arguments. After each call it checks that the program
is alive, that the reply came within 2 s and was what the object's introspection declares (a
reply of the declared type, or the standard D-Bus error that names what was wrong), and that no
field changed unless the call was an edit that asked for it.

A read-only client makes no edits, presses no button and sets no property; while read-only
clients run beside an editing one, the editing one watches the fields for all of them."""

import collections
import random
import time

from gi.repository import Gio, GLib
import pyatspi

from desktop_probe import ATSPI, FIELDS, MEMO, QUERY_TIMEOUT_MS, Declared, pump

PROPERTIES = "org.freedesktop.DBus.Properties"
ERROR = "org.freedesktop.DBus.Error."
# Interfaces of AT-SPI that no object of the window has, and names that are no interface at all.
OTHER_INTERFACES = tuple(ATSPI + name for name in (
    "Accessible", "Action", "Application", "Collection", "Component", "Document", "EditableText",
    "Hyperlink", "Hypertext", "Image", "Selection", "Table", "TableCell", "Text", "Value",
    "Cache", "DeviceEventController")) + ("", "x.y", "org.a11y.atspi.x")
# Calls that change a field's text as a user's edit does, and the text only of the field asked.
EDITS = {"EditableText." + m for m in ("SetTextContents", "InsertText", "DeleteText", "CutText",
                                       "PasteText")}
# Calls whose reply is a box: its width and height, the last two numbers, are never negative.
BOXES = {"Component.GetExtents", "Component.GetSize", "Text.GetCharacterExtents",
         "Text.GetRangeExtents"}
# Qt animates a click it is asked for and runs the command 100 ms later; the fields are read
# until they hold still this long.
SETTLE = 0.3
# The longest text an edit puts in a field, so that reading every field after each call stays
# quick.
LONGEST = 3000


def split_signature(signature):
    """The complete types of a D-Bus signature, one by one."""
    types, at = [], 0
    while at < len(signature):
        end = at
        while signature[end] == "a":
            end += 1
        if signature[end] in "({":
            depth, end = 0, end
            while True:
                depth += signature[end] in "({"
                depth -= signature[end] in ")}"
                end += 1
                if depth == 0:
                    break
        else:
            end += 1
        types.append(signature[at:end])
        at = end
    return types


class Fault(Exception):
    pass


class HostileClient:
    def __init__(self, connection, app_bus_name, pid_alive, seed, read_only=False,
                 watch_fields=True):
        self.connection = connection
        self.bus_name = app_bus_name
        self.alive = pid_alive
        self.seed = seed
        self.random = random.Random(seed)
        self.read_only = read_only
        self.watch_fields = watch_fields and not read_only
        self.calls = 0
        self.outcomes = collections.Counter()  # "reply" or the error's name, by count
        self.declared = {}
        self.objects = []
        self.fields = {}
        self.buttons = set()  # paths

    # The window's objects, walked again now and then: an announcement joins after a
    # calculation.
    def walk(self, app):
        objects, fields, buttons = [], {}, set()

        def visit(obj, depth):
            if obj is None or depth > 20:
                return
            objects.append((obj.path, obj.getRoleName(), obj.name))
            if obj.getRole() == pyatspi.ROLE_TEXT and obj.name in FIELDS + (MEMO,):
                fields[obj.name] = obj.path
            # By role: the role's name is "push button" in Qt 6.4 and "button" in Qt 6.8.
            if obj.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                buttons.add(obj.path)
            for child in obj:
                visit(child, depth + 1)

        visit(app, 0)
        self.objects, self.fields, self.buttons = objects, fields, buttons
        for path, _, _ in objects:
            if path not in self.declared:
                xml = self.raw(path, "org.freedesktop.DBus.Introspectable", "Introspect",
                               None)[0].unpack()[0]
                self.declared[path] = Declared(xml)

    def raw(self, path, interface, method, parameters, timeout=QUERY_TIMEOUT_MS):
        """(reply variant, None) or (None, D-Bus error name); a time-out raises Fault."""
        started = time.monotonic()
        try:
            if interface:
                reply = self.connection.call_sync(self.bus_name, path, interface, method,
                                                  parameters, None, Gio.DBusCallFlags.NONE,
                                                  timeout)
            else:
                # A call that names no interface, which call_sync cannot send.
                message = Gio.DBusMessage.new_method_call(self.bus_name, path, None, method)
                if parameters is not None:
                    message.set_body(parameters)
                answer, _ = self.connection.send_message_with_reply_sync(
                    message, Gio.DBusSendMessageFlags.NONE, timeout, None)
                answer.to_gerror()
                reply = answer.get_body()
            # PyGObject gives an empty reply as None.
            return (GLib.Variant("()", ()) if reply is None else reply), None
        except GLib.Error as error:
            if error.matches(Gio.io_error_quark(), Gio.IOErrorEnum.TIMED_OUT):
                raise Fault("no reply within %d ms" % timeout) from None
            name = Gio.DBusError.get_remote_error(error)
            if name is None:
                raise Fault("the call failed after %.2f s: %s"
                            % (time.monotonic() - started, error.message)) from None
            return None, name

    def texts(self):
        texts = {}
        for name, path in self.fields.items():
            reply, error = self.raw(path, ATSPI + "Text", "GetText",
                                    GLib.Variant("(ii)", (0, -1)))
            texts[name] = reply.unpack()[0] if reply else "error " + error
        return texts

    def settled_texts(self):
        texts = self.texts()
        for _ in range(40):
            pump(SETTLE)
            now = self.texts()
            if now == texts:
                return now
            texts = now
        return texts

    # Values, random and extreme.
    def value(self, signature, count):
        r = self.random
        if signature == "i":
            return r.choice((-2**31, -2, -1, 0, 1, 2, count - 1, count, count + 1, 2**31 - 1,
                             r.randint(-2**31, 2**31 - 1), r.randint(-3, count + 3)))
        if signature == "u":
            # Half of them a kind of coordinates, text boundary or clip type that there is, so
            # that the other arguments reach the program.
            if r.random() < 0.5:
                return r.randint(0, 3)
            return r.choice((3, 4, 6, 7, 99, 2**31, 2**32 - 1, r.randint(0, 2**32 - 1)))
        if signature in "nqxtyh" and len(signature) == 1:
            return {"n": r.choice((-2**15, 0, 2**15 - 1)), "q": r.choice((0, 2**16 - 1)),
                    "x": r.choice((-2**63, 0, 2**63 - 1)), "t": r.choice((0, 2**64 - 1)),
                    "y": r.choice((0, 255)), "h": 0}[signature]
        if signature == "b":
            return r.random() < 0.5
        if signature == "d":
            return r.choice((0.0, -1.0, 1.0, 0.5, 1e308, -1e308, float("nan"), float("inf"),
                             float("-inf"), r.uniform(-1e6, 1e6)))
        if signature in ("s", "o", "g"):
            if signature == "o":
                return r.choice(("/", "/org/a11y/atspi/null", "/x"))
            if signature == "g":
                return r.choice(("", "i", "a{sv}"))
            return self.text()
        if signature == "v":
            inner = r.choice(("i", "u", "s", "d", "b", "(ii)", "as"))
            return GLib.Variant(inner, self.value(inner, count))
        if signature.startswith("a{"):
            key, item = split_signature(signature[2:-1])
            return {self.value(key, count): self.value(item, count)
                    for _ in range(r.randint(0, 2))}
        if signature.startswith("a"):
            return [self.value(signature[1:], count) for _ in range(r.randint(0, 3))]
        if signature.startswith("("):
            return tuple(self.value(t, count) for t in split_signature(signature[1:-1]))
        raise ValueError(signature)

    def text(self):
        r = self.random
        kind = r.randrange(8)
        if kind == 0:
            return ""
        if kind == 1:
            return "".join(r.choice("0123456789") for _ in range(r.randint(1, 40)))
        if kind == 2:
            return "".join(r.choice("0123456789") for _ in range(r.randint(1000, LONGEST)))
        if kind == 3:
            # Any code point but the surrogates, which no D-Bus string carries.
            return "".join(chr(r.choice((r.randint(1, 0xD7FF), r.randint(0xE000, 0x10FFFF))))
                           for _ in range(r.randint(1, 12)))
        if kind == 4:
            return r.choice(("ж😀b", "a\u0301", "\u200f12", "7", "-5", " 12 345 ", "\n", "\t"))
        if kind == 5:
            return r.choice(tuple(OTHER_INTERFACES[:-3]) + ("Name", "TextContents", "Id"))
        if kind == 6:
            return "x" * r.randint(1, 5000)
        return r.choice(("12 345", "see 12 345. Then 6", "-0", "0"))

    def arguments(self, signature, count):
        return tuple(self.value(t, count) for t in split_signature(signature))

    def count_for(self, path, interface):
        """A count that hostile indexes and offsets lie around."""
        if interface == ATSPI + "Text" or interface == ATSPI + "EditableText":
            reply, _ = self.raw(path, PROPERTIES, "Get",
                                GLib.Variant("(ss)", (ATSPI + "Text", "CharacterCount")))
        elif interface == ATSPI + "Action":
            reply, _ = self.raw(path, PROPERTIES, "Get",
                                GLib.Variant("(ss)", (interface, "NActions")))
        else:
            reply, _ = self.raw(path, PROPERTIES, "Get",
                                GLib.Variant("(ss)", (ATSPI + "Accessible", "ChildCount")))
        return reply.unpack()[0] if reply else 0

    # One call, chosen at random, and what it must get.
    def plan(self):
        r = self.random
        path, role, name = r.choice(self.objects)
        declared = self.declared[path]
        kind = r.random()
        if kind < 0.01:
            return ("/org/a11y/atspi/accessible/%d" % r.choice((0, 1, 2**32 - 1, 2**31 - 2)),
                    "object", ATSPI + "Accessible", "GetRole", "", (), ("error", "UnknownObject"))
        if kind < 0.25:
            return (path, role + " " + repr(name),) + self.plan_properties(path, declared)
        interfaces = list(declared.methods)
        if kind < 0.30:
            interface = r.choice(OTHER_INTERFACES)
            if interface in declared.methods:
                interface = "org.a11y.atspi.Nothing"
            method = r.choice(("GetRole", "GetText", "DoAction", "Get", "Introspect2", "X"))
            return (path, role + " " + repr(name), interface, method, "", (),
                    ("error", "UnknownMethod" if not interface else "UnknownInterface"))
        interface = r.choice(interfaces)
        methods = declared.methods[interface]
        if kind < 0.33:
            method = r.choice(("GetRoles", "SetName", "GetBoundedRange", "Get", "",
                               "SetTextContent", "DoActions")) or "X"
            if method in methods:
                method = "Nothing"
            return (path, role + " " + repr(name), interface, method, "", (),
                    ("error", "UnknownMethod"))
        method = r.choice(sorted(methods))
        signature, out = methods[method]
        call = interface[len(ATSPI):] + "." + method
        if self.read_only and (call in EDITS or call == "Action.DoAction"
                               or call == "Value.SetCurrentValue"):
            method, call = "GetRoleName", "Accessible.GetRoleName"
            interface, (signature, out) = ATSPI + "Accessible", (
                "", declared.methods[ATSPI + "Accessible"]["GetRoleName"][1])
        if kind < 0.38 and signature:
            # The arguments of another signature: too few, too many, or of other types.
            wrong = r.choice((signature[:-1], signature + "i", "s" * len(signature), "", "v"))
            if wrong != signature:
                return (path, role + " " + repr(name), interface, method, wrong,
                        self.arguments(wrong, 3), ("error", "InvalidArgs"))
        count = self.count_for(path, interface)
        return (path, role + " " + repr(name), interface, method, signature,
                self.arguments(signature, count), ("reply or refusal", out))

    def plan_properties(self, path, declared):
        r = self.random
        member = r.choice(("Get", "Get", "Get", "GetAll", "Set", "Set", "Reset", "get"))
        if self.read_only and member == "Set":
            member = "Get"
        declared_interfaces = list(declared.properties)
        interface = r.choice(declared_interfaces + list(OTHER_INTERFACES))
        properties = declared.properties.get(interface)
        names = list(properties or ()) + [n for i in declared.methods.values() for n in i]
        names += ["BoundedRanges", "AccessibleAtPoint", "RangeExtents", "OffsetAtPoint",
                  "TextContents", "Id", "CurrentValue", "", "Name" * 50]
        name = r.choice(names)
        if member not in ("Get", "GetAll", "Set"):
            return (PROPERTIES, member, "ss", (interface, name), ("error", "UnknownMethod"))
        if member == "GetAll":
            expected = ("error", "UnknownInterface") if properties is None else (
                "all", properties)
            return (PROPERTIES, "GetAll", "s", (interface,), expected)
        if properties is None:
            expected = ("error", "UnknownInterface")
        elif name not in properties:
            expected = ("error", "UnknownProperty")
        elif member == "Get":
            expected = ("property", properties[name][0])
        elif not properties[name][1]:
            expected = ("error", "PropertyReadOnly")
        else:
            expected = ("set", properties[name][0])
        if member == "Get":
            return (PROPERTIES, "Get", "ss", (interface, name), expected)
        if expected[0] == "set" and r.random() < 0.7:
            value = GLib.Variant(expected[1], self.value(expected[1], 3))
        else:
            value = self.value("v", 3)
            if expected[0] == "set" and value.get_type_string() != expected[1]:
                expected = ("error", "InvalidArgs")
        return (PROPERTIES, "Set", "ssv", (interface, name, value), expected)

    def check(self, reply, error, expected, call):
        """What is wrong with the answer, or None."""
        kind, detail = expected
        if error == ERROR + "NotSupported" and kind != "error":
            return "refused as not supported: declared, and not answered"
        if kind == "error":
            return None if error == ERROR + detail else "expected %s, got %s" % (
                detail, error or "reply " + reply.get_type_string())
        if error is not None:
            if error == ERROR + "UnknownObject":
                return "UnknownObject for an object that exists"
            if kind == "reply or refusal" and error == ERROR + "InvalidArgs":
                return None
            return "expected a reply, got %s" % error
        got = reply.get_type_string()
        if kind == "reply or refusal":
            if got != "(%s)" % detail:
                return "reply (%s) declared, %s sent" % (detail, got)
            if call in BOXES:
                values = reply.unpack()
                box = values[0] if len(values) == 1 else values
                if box[-2] < 0 or box[-1] < 0:
                    return "a box of negative size: %r" % (box,)
            return None
        if kind == "property":
            if got != "(v)":
                return "property reply (v) expected, %s sent" % got
            inner = reply.get_child_value(0).get_variant().get_type_string()
            return None if inner == detail else "property of type %s sent as %s" % (detail,
                                                                                    inner)
        if kind == "set":
            return None if got == "()" else "Set replied %s" % got
        if kind == "all":
            if got != "(a{sv})":
                return "GetAll replied %s" % got
            values = reply.get_child_value(0)
            for i in range(values.n_children()):
                entry = values.get_child_value(i)
                key = entry.get_child_value(0).get_string()
                inner = entry.get_child_value(1).get_variant().get_type_string()
                if key not in detail or detail[key][0] != inner:
                    return "GetAll gave %s of type %s" % (key, inner)
            return None
        return "unknown expectation %r" % (expected,)

    def run(self, app, seconds, report=print):
        self.walk(app)
        texts = self.texts() if self.watch_fields else None
        end = time.monotonic() + seconds
        faults = []
        while time.monotonic() < end and len(faults) < 10:
            if self.calls % 500 == 499:
                self.walk(app)
            path, label, interface, method, signature, args, expected = self.plan()
            call = interface[len(ATSPI):] + "." + method
            if interface == PROPERTIES:
                call = "Properties." + method
            what = "%s %s.%s(%s)%r" % (label, interface, method, signature, args)
            self.calls += 1
            try:
                parameters = GLib.Variant("(%s)" % signature, args) if signature else None
                reply, error = self.raw(path, interface, method, parameters)
                self.outcomes[(error or "reply").replace(ERROR, "")] += 1
                wrong = self.check(reply, error, expected, call)
                if not self.alive():
                    wrong = "the program died"
                if wrong is None and texts is not None:
                    pressed = call == "Action.DoAction" and error is None and path in self.buttons
                    now = self.settled_texts() if pressed else self.texts()
                    allowed = set(now) if pressed else (
                        {n for n, p in self.fields.items() if p == path} if call in EDITS
                        else set())
                    changed = sorted(n for n in now if now[n] != texts[n] and n not in allowed)
                    if changed:
                        wrong = "changed %s: %r" % (changed, {n: (texts[n][:40], now[n][:40])
                                                              for n in changed})
                    texts = now
            except Fault as fault:
                wrong = str(fault)
            if wrong is not None:
                message = "seed %d, call %d: %s: %s" % (self.seed, self.calls, what[:400], wrong)
                report("FAULT " + message)
                faults.append(message)
                if not self.alive():
                    break
        return faults
