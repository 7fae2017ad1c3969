"""The calculator's window against hostile AT-SPI clients on a real accessibility bus.

- FaultTest: one named row per call that once killed, hung or fooled the program, each on a
  program of its own.
- VettedTest: every call that the guard passes on to Qt's bridge (window/qt_fault_guard/at_spi_vetted_calls.h)
  made on every object that declares it, its reply of the declared type; every test the table
  names exists.
- HostileClientTest: seeded random clients (at_spi_hostile_client.py) for a bounded time: one
  that edits, then one that edits with read-only ones beside it.

Usage: at_spi_hostile_test.py LONGCALC [--seconds N] [--seed N] [--clients N] [unittest args]
(run inside desktop_session.sh). The environment's LONGCALC_HOSTILE_SECONDS,
LONGCALC_HOSTILE_SEED and LONGCALC_HOSTILE_CLIENTS give the same; without them one client runs
for 40 s and four for 20 s, with a seed from the clock, printed. A failure prints the seed and
the call."""

import json
import os
import pathlib
import re
import signal
import subprocess
import sys
import time
import unittest

from gi.repository import Gio, GLib
import pyatspi

from at_spi_hostile_client import ERROR, PROPERTIES, HostileClient
from desktop_probe import ATSPI, QUERY_TIMEOUT_MS, Bus, Calculator, pump, text_of, wait_for

PROGRAM = None
SECONDS = float(os.environ.get("LONGCALC_HOSTILE_SECONDS", "0")) or None
SEED = int(os.environ.get("LONGCALC_HOSTILE_SEED", "0")) or None
CLIENTS = int(os.environ.get("LONGCALC_HOSTILE_CLIENTS", "4"))
HERE = pathlib.Path(__file__).resolve().parent
NOTES = "для заметок"
# A text field's geometry answers this fast however much it holds: what it shows is measured.
GEOMETRY_TIME = 0.25
HUGE = 10**7
# Vetted calls that Qt's bridge declares only from a release on: before it, no object has them.
DECLARED_FROM = {("Text", "GetStringAtOffset"): (6, 8), ("Text", "ScrollSubstringTo"): (6, 8)}
# The widget behind each named object of the window, whose name ends the object's identifier.
WIDGETS = {
    (pyatspi.ROLE_FRAME, "Form1"): "Form1", (pyatspi.ROLE_TEXT, "число 1"): "Edit1",
    (pyatspi.ROLE_TEXT, "число 2"): "Edit2", (pyatspi.ROLE_TEXT, "результат"): "Edit3",
    (pyatspi.ROLE_TEXT, NOTES): "Edit4", (pyatspi.ROLE_TEXT, "предыдущий результат"): "Edit5",
    (pyatspi.ROLE_TEXT, "веб-адрес"): "Memo1", (pyatspi.ROLE_PUSH_BUTTON, "умножение"): "Button1",
    (pyatspi.ROLE_PUSH_BUTTON, "сложение"): "Button2",
    (pyatspi.ROLE_PUSH_BUTTON, "очистить"): "Button3"}


def answer(bus, obj, interface, method, signature="", *args, timeout=QUERY_TIMEOUT_MS):
    """("reply", values, type) or ("error", D-Bus error name) or ("no reply",)."""
    parameters = GLib.Variant("(%s)" % signature, args) if signature else None
    try:
        reply = bus.connection.call_sync(obj.app.bus_name, obj.path, interface, method,
                                         parameters, None, Gio.DBusCallFlags.NONE, timeout)
        return ("reply", reply.unpack(), reply.get_type_string())
    except GLib.Error as error:
        if error.matches(Gio.io_error_quark(), Gio.IOErrorEnum.TIMED_OUT):
            return ("no reply",)
        return ("error", Gio.DBusError.get_remote_error(error) or error.message)


def qt_release(calc):
    return tuple(int(part) for part in calc.app.get_toolkit_version().split(".")[:2])


def alive(calc):
    try:
        calc.process.wait(0.5)
    except subprocess.TimeoutExpired:
        return True
    return False


def texts_of(calc):
    return {obj.name: text_of(obj) for obj in calc.all(pyatspi.ROLE_TEXT)}


# Each row's check makes its hostile calls and asserts what a well-made program answers.


def property_refused_twice(interface, name):
    def check(test, calc, bus):
        field = calc.field("число 1")
        for attempt in (1, 2):
            got = answer(bus, field, PROPERTIES, "Get", "ss", ATSPI + interface, name)
            test.assertTrue(alive(calc), "the program died of call %d: %r" % (attempt, got))
            test.assertEqual(got, ("error", ERROR + "UnknownProperty"))
        test.assertEqual(field.name, "число 1")
    return check


def text_contents_set_as_a_property(test, calc, bus):
    before = texts_of(calc)
    for name in ("число 1", "результат", NOTES):
        got = answer(bus, calc.field(name), PROPERTIES, "Set", "ssv", ATSPI + "EditableText",
                     "TextContents", GLib.Variant("s", "12"))
        test.assertEqual(got, ("error", ERROR + "UnknownProperty"), name)
    pump(0.3)
    test.assertEqual(texts_of(calc), before)


def application_id_set(test, calc, bus):
    got = answer(bus, calc.app, PROPERTIES, "Set", "ssv", ATSPI + "Application", "Id",
                 GLib.Variant("i", 42))
    test.assertEqual(got, ("reply", (), "()"))
    test.assertEqual(answer(bus, calc.app, PROPERTIES, "Get", "ss", ATSPI + "Application", "Id"),
                     ("reply", (42,), "(v)"))
    got = answer(bus, calc.app, PROPERTIES, "Set", "ssv", ATSPI + "Application", "Id",
                 GLib.Variant("s", "42"))
    test.assertEqual(got, ("error", ERROR + "InvalidArgs"))


def refused_with(error, role, interface, method, signature="", *args, name=None):
    def check(test, calc, bus):
        obj = next(o for o in calc.all(role) if name is None or o.name == name)
        test.assertEqual(answer(bus, obj, ATSPI + interface, method, signature, *args),
                         ("error", ERROR + error))
        test.assertTrue(alive(calc))
    return check


def refused_where_declared(error, role, interface, method, signature="", *args):
    # A call that the object does not declare, on a Qt release before the one that does, is
    # refused as a method it has not.
    def check(test, calc, bus):
        for obj in calc.all(role):
            with test.subTest(object=obj.name):
                declared = method in bus.declared(obj).methods.get(ATSPI + interface, {})
                test.assertEqual(answer(bus, obj, ATSPI + interface, method, signature, *args),
                                 ("error", ERROR + (error if declared else "UnknownMethod")))
                test.assertTrue(alive(calc))
    return check


def accessible_ids_as_declared(test, calc, bus):
    # An object's identifier names the objects from the window down to it, each by its widget's
    # name: the window's own objects all have one.
    ids, parents = {}, {}
    for obj in calc.every_object():
        label = (obj.getRole(), obj.name)
        got = answer(bus, obj, ATSPI + "Accessible", "GetAccessibleId")
        if "GetAccessibleId" not in bus.declared(obj).methods[ATSPI + "Accessible"]:
            test.assertEqual(got, ("error", ERROR + "UnknownMethod"), label)
            continue
        test.assertEqual((got[0], got[2]), ("reply", "(s)"), "%r: %r" % (label, got))
        test.assertNotEqual(got[1][0], "", label)
        ids[obj.path] = got[1][0]
        parents[obj.path] = (label, obj.parent.path if obj.parent else None)
    if not ids:
        return
    found = {}
    for path, (label, parent) in parents.items():
        if parent in ids and parent != calc.app.path:
            with test.subTest(object=label):
                test.assertTrue(ids[path].startswith(ids[parent] + "."), (ids[path], ids[parent]))
        if label in WIDGETS:
            found[label] = ids[path].rsplit(".", 1)[-1]
    test.assertEqual(found, WIDGETS)


def method_names_are_no_properties(test, calc, bus):
    # The bridge read Get("Accessible", "Role") as the method GetRole, and replied (u).
    field = calc.field("число 1")
    for interface, name in (("Accessible", "Role"), ("Accessible", "State"),
                            ("Component", "Size"), ("Component", "Position"),
                            ("Text", "NSelections"), ("Action", "Actions")):
        with test.subTest(interface=interface, name=name):
            test.assertEqual(answer(bus, field, PROPERTIES, "Get", "ss", ATSPI + interface, name),
                             ("error", ERROR + "UnknownProperty"))


def copy_text_replies_as_declared(test, calc, bus):
    calc.type_into(NOTES, "12 345")
    got = answer(bus, calc.field(NOTES), ATSPI + "EditableText", "CopyText", "ii", 0, 2)
    test.assertEqual(got, ("reply", (), "()"))


def huge_text_geometry(test, calc, bus):
    # Measured from outside, as a client waits for it: the same calls on a field of 10 digits
    # and on one of ten million.
    field = calc.field(NOTES)

    def timed_calls(count):
        text = "7" * count
        got = answer(bus, field, ATSPI + "EditableText", "SetTextContents", "s", text,
                     timeout=120_000)
        test.assertEqual(got[0], "reply")
        wait_for(lambda: field.queryText().characterCount == count, 120, "the text set")
        x, y, width, height = Calculator.extents(field)
        calls = {
            "GetCharacterExtents(0)": ("GetCharacterExtents", "iu", 0, 0),
            "GetCharacterExtents(end)": ("GetCharacterExtents", "iu", count - 1, 0),
            "GetRangeExtents(all)": ("GetRangeExtents", "iiu", 0, -1, 0),
            "GetRangeExtents(huge)": ("GetRangeExtents", "iiu", -1, 2**31 - 1, 0),
            "GetOffsetAtPoint(middle)": ("GetOffsetAtPoint", "iiu", x + width // 2,
                                         y + height // 2, 0),
            "GetBoundedRanges(field)": ("GetBoundedRanges", "iiiiuuu", x, y, width, height, 0,
                                        0, 0),
        }
        times, replies = {}, {}
        for label, (method, signature, *args) in calls.items():
            started = time.monotonic()
            got = answer(bus, field, ATSPI + "Text", method, signature, *args)
            times[label] = time.monotonic() - started
            test.assertEqual(got[0], "reply", "%s on %d characters: %r" % (label, count, got))
            replies[label] = got[1]
        return times, replies

    small_times, _ = timed_calls(10)
    huge_times, replies = timed_calls(HUGE)
    print("geometry of 10 and of %d characters, s: %s" % (HUGE, {
        k: (round(small_times[k], 4), round(huge_times[k], 4)) for k in huge_times}), flush=True)
    for label, seconds in huge_times.items():
        with test.subTest(call=label):
            test.assertLess(seconds, small_times[label] + GEOMETRY_TIME)
    for label in ("GetCharacterExtents(end)", "GetRangeExtents(all)", "GetRangeExtents(huge)"):
        with test.subTest(box=label):
            box = replies[label]
            test.assertTrue(box[2] >= 0 and box[3] >= 0, "%s: %r" % (label, box))
            test.assertGreater(box[2], 0, "the end of the text, shown, has a place: %r" % (box,))


def no_box_of_negative_size(test, calc, bus):
    # A field holding far more than it shows, its caret at the end, where the field shows the
    # text: a range's box covers the characters that have a place, never with a negative size,
    # and the last characters stand inside the field.
    field = calc.field(NOTES)
    got = answer(bus, field, ATSPI + "EditableText", "SetTextContents", "s", "7" * HUGE,
                 timeout=120_000)
    test.assertEqual(got[0], "reply")
    wait_for(lambda: field.queryText().characterCount == HUGE, 120, "the text set")
    x, y, width, height = Calculator.extents(field)
    for start, end in ((0, -1), (0, HUGE), (-2**31, 2**31 - 1), (HUGE - 10, HUGE), (0, 1),
                       (HUGE // 2, HUGE // 2 + 1)):
        with test.subTest(start=start, end=end):
            # However long it takes: the time is huge_text_geometry's to judge.
            got = answer(bus, field, ATSPI + "Text", "GetRangeExtents", "iiu", start, end, 0,
                         timeout=30_000)
            test.assertEqual(got[0], "reply")
            test.assertTrue(got[1][2] >= 0 and got[1][3] >= 0, repr(got))
    left, top, box_width, box_height = answer(bus, field, ATSPI + "Text", "GetRangeExtents",
                                              "iiu", HUGE - 3, HUGE, 0, timeout=30_000)[1]
    test.assertGreater(box_width, 0)
    test.assertTrue(x <= left and left + box_width <= x + width and y <= top
                    and top + box_height <= y + height,
                    "the last characters at %r, the field at %r" % (
                        (left, top, box_width, box_height), (x, y, width, height)))


# Each row: the fault that a hostile client found, and the check that it is gone.
FAULTS = {
    "bounded_ranges_property": (
        "Properties.Get(Text, BoundedRanges) killed the program at once",
        property_refused_twice("Text", "BoundedRanges")),
    "accessible_at_point_property": (
        "Properties.Get(Component, AccessibleAtPoint) killed the program when asked twice",
        property_refused_twice("Component", "AccessibleAtPoint")),
    "range_extents_property": (
        "Properties.Get(Text, RangeExtents) killed the program when asked twice",
        property_refused_twice("Text", "RangeExtents")),
    "offset_at_point_property": (
        "Properties.Get(Text, OffsetAtPoint) killed the program when asked twice",
        property_refused_twice("Text", "OffsetAtPoint")),
    "text_contents_property_set": (
        "Properties.Set(EditableText, TextContents, v) put the interface's name in the field",
        text_contents_set_as_a_property),
    "application_id_set": (
        "Properties.Set(Application, Id, v) on the application never replied",
        application_id_set),
    "action_past_the_actions": (
        "DoAction(99) on a button was refused as an unknown object",
        refused_with("InvalidArgs", pyatspi.ROLE_PUSH_BUTTON, "Action", "DoAction", "i", 99)),
    "action_name_of_a_filler": (
        "Action.GetName(0) on a filler, which has no action, was refused as an unknown object",
        refused_with("InvalidArgs", pyatspi.ROLE_FILLER, "Action", "GetName", "i", 0)),
    "value_of_a_text": (
        "Value.SetCurrentValue on a text object, which has no Value, was refused as an unknown "
        "object", refused_with("UnknownInterface", pyatspi.ROLE_TEXT, "Value", "SetCurrentValue",
                               "d", 1.0)),
    "method_names_as_properties": (
        "Properties.Get of a method's name replied with the method's bare value",
        method_names_are_no_properties),
    "copy_text_reply": (
        "EditableText.CopyText replied (b), declared with no reply", copy_text_replies_as_declared),
    "accessible_id_reply": (
        "Accessible.GetAccessibleId replied with the identifier in a variant, (v), declared (s)",
        accessible_ids_as_declared),
    "string_of_no_granularity": (
        "Text.GetStringAtOffset(0, 5), a granularity there is not, was refused as an unknown "
        "object", refused_where_declared("InvalidArgs", pyatspi.ROLE_TEXT, "Text",
                                         "GetStringAtOffset", "iu", 0, 5)),
    "huge_text_geometry": (
        "Geometry calls on a field of 10^7 characters took seconds, with the window busy",
        huge_text_geometry),
    "no_box_of_negative_size": (
        "GetRangeExtents of a long text gave a negative width", no_box_of_negative_size),
}


class FaultTest(unittest.TestCase):
    def setUp(self):
        self.calc = Calculator(PROGRAM)
        self.addCleanup(self.calc.close)

    def expect(self, fault, check):
        print("checking: " + fault, flush=True)
        check(self, self.calc, Bus())
        self.assertTrue(alive(self.calc), "the program died")


for row, (row_fault, row_check) in FAULTS.items():
    setattr(FaultTest, "test_" + row,
            lambda self, fault=row_fault, check=row_check: self.expect(fault, check))


# Arguments a client sends in earnest: the first of everything, screen coordinates.
PLAIN = {"i": 0, "u": 0, "s": "", "b": False, "d": 0.0}
VETTED = re.compile(r'\{"(\w+)", "(\w+)", "(test_\w+)"\}')


def vetted_calls():
    return VETTED.findall((HERE.parent / "at_spi_vetted_calls.h").read_text())


class VettedTest(unittest.TestCase):
    def test_every_vetting_test_exists(self):
        sources = "".join(path.read_text() for path in (
            HERE / "at_spi_hostile_test.py", HERE.parents[1] / "accessibility/tests/at_spi_test.py"))
        calls = vetted_calls()
        self.assertGreater(len(calls), 30)
        for interface, method, test in calls:
            with self.subTest(call=interface + "." + method):
                self.assertIn("def %s(" % test, sources)

    def test_vetted_calls_reply_as_declared(self):
        calc = Calculator(PROGRAM)
        self.addCleanup(calc.close)
        calc.type_into("число 1", "5535")
        calc.type_into("число 2", "1")
        calc.type_into(NOTES, "see 12 345")
        bus = Bus()
        objects = calc.every_object()
        made = set()
        for obj in objects:
            declared = bus.declared(obj)
            for interface, method, _ in vetted_calls():
                signature, out = declared.methods.get(ATSPI + interface, {}).get(method,
                                                                                  (None, None))
                if signature is None or (interface, method) == ("Action", "DoAction"):
                    continue
                args = [PLAIN[t] for t in signature]
                if (interface, method) == ("Accessible", "GetChildAtIndex") and obj.childCount:
                    args = [obj.childCount - 1]
                with self.subTest(object=obj.getRoleName(), name=obj.name,
                                  call=interface + "." + method):
                    got = answer(bus, obj, ATSPI + interface, method, signature, *args)
                    if got[0] == "error" and got[1] == ERROR + "InvalidArgs":
                        continue  # an action it has not
                    self.assertEqual(got[0], "reply", repr(got))
                    self.assertEqual(got[2], "(%s)" % out)
                    made.add((interface, method))
        # A press, as a user's, on a button: the field's text is the command's. The calls above
        # set every field's text to "".
        calc.type_into("число 1", "5535")
        calc.type_into("число 2", "1")
        button = calc.button("сложение")
        got = answer(bus, button, ATSPI + "Action", "DoAction", "i", 0)
        self.assertEqual(got, ("reply", (True,), "(b)"))
        wait_for(lambda: text_of(calc.field("результат")) == "5536", 10, "the sum")
        made.add(("Action", "DoAction"))
        qt = qt_release(calc)
        self.assertEqual({(i, m) for i, m, _ in vetted_calls()
                          if DECLARED_FROM.get((i, m), qt) <= qt} - made, set())


    def test_every_declared_call_is_answered(self):
        # A call that a Qt release declares and the guard neither answers nor passes on is
        # refused as NotSupported: it is to be vetted and listed, or answered.
        calc = Calculator(PROGRAM)
        self.addCleanup(calc.close)
        bus = Bus()
        unanswered = []
        for obj in calc.every_object():
            declared = bus.declared(obj)
            label = "%s %r" % (obj.getRoleName(), obj.name)
            for interface, methods in declared.methods.items():
                for method, (signature, _) in methods.items():
                    if set(signature) - set(PLAIN):
                        unanswered.append("%s %s.%s(%s): no plain arguments" % (
                            label, interface, method, signature))
                        continue
                    got = answer(bus, obj, interface, method, signature,
                                 *[PLAIN[t] for t in signature])
                    if got[0] != "reply" and got[1] != ERROR + "InvalidArgs":
                        unanswered.append("%s %s.%s: %r" % (label, interface, method, got))
                for name in declared.properties[interface]:
                    got = answer(bus, obj, PROPERTIES, "Get", "ss", interface, name)
                    if got[0] != "reply":
                        unanswered.append("%s %s.%s: %r" % (label, interface, name, got))
                # GetAll leaves out a property it has no value for.
                got = answer(bus, obj, PROPERTIES, "GetAll", "s", interface)
                missing = set(declared.properties[interface]) - set(
                    got[1][0] if got[0] == "reply" else ())
                if missing:
                    unanswered.append("%s %s GetAll without %s: %r" % (
                        label, interface, sorted(missing), got[:2]))
        self.assertEqual(unanswered, [])


def client_command(pid, seed, seconds, read_only):
    return [sys.executable, str(pathlib.Path(__file__).resolve()), "--client", str(pid),
            str(seed), str(seconds), "1" if read_only else "0"]


def run_client(pid, seed, seconds, read_only, watch_fields):
    """One client in this process, against the program of process `pid`; prints its count."""
    app = wait_for(lambda: next((a for a in pyatspi.Registry.getDesktop(0)
                                 if a is not None and a.get_process_id() == pid
                                 and a.getChildCount() > 0), None), 60, "the program")

    def alive_():
        try:
            os.kill(pid, 0)
        except OSError:
            return False
        return True

    bus = Bus()
    client = HostileClient(bus.connection, app.app.bus_name, alive_, seed, read_only, watch_fields)
    faults = client.run(app, seconds)
    print("client of seed %d: %d calls, answers %s" % (seed, client.calls,
                                                        dict(client.outcomes.most_common())),
          file=sys.stderr, flush=True)
    return client.calls, faults


class HostileClientTest(unittest.TestCase):
    def setUp(self):
        self.calc = Calculator(PROGRAM)
        self.addCleanup(self.calc.close)
        self.seed = SEED or int(time.time() * 1000) % 1_000_000_007

    def storm(self, clients, seconds):
        """One editing client here and clients - 1 read-only ones in processes of their own."""
        others = [subprocess.Popen(client_command(self.calc.process.pid, self.seed + i, seconds,
                                                  True), stdout=subprocess.PIPE, text=True)
                  for i in range(1, clients)]
        try:
            calls, faults = run_client(self.calc.process.pid, self.seed, seconds, False, True)
            counts = [calls]
            for other in others:
                out, _ = other.communicate(timeout=seconds + 120)
                result = json.loads(out.strip().splitlines()[-1])
                counts.append(result["calls"])
                faults += result["faults"]
        finally:
            for other in others:
                if other.poll() is None:
                    other.send_signal(signal.SIGTERM)
                    other.wait()
        print("%d client(s), seeds %d to %d, %.0f s: %d calls (%s)" % (
            clients, self.seed, self.seed + clients - 1, seconds, sum(counts),
            " + ".join(map(str, counts))), flush=True)
        self.assertTrue(alive(self.calc), "the program died")
        self.assertEqual(faults, [])

    def test_one_client(self):
        self.storm(1, SECONDS or 40)

    def test_clients_at_once(self):
        self.storm(CLIENTS, SECONDS or 20)


if __name__ == "__main__":
    if sys.argv[1] == "--client":
        _, _, pid, seed, seconds, read_only = sys.argv
        calls, faults = run_client(int(pid), int(seed), float(seconds), read_only == "1", False)
        print(json.dumps({"calls": calls, "faults": faults}), flush=True)
        sys.exit(0)
    PROGRAM = sys.argv.pop(1)
    while len(sys.argv) > 2 and sys.argv[1] in ("--seconds", "--seed", "--clients"):
        option, value = sys.argv.pop(1), sys.argv.pop(1)
        if option == "--seconds":
            SECONDS = float(value)
        elif option == "--seed":
            SEED = int(value)
        else:
            CLIENTS = int(value)
    unittest.main(verbosity=2)
