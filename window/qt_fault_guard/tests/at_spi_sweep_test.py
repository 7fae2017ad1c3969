"""Every method of every AT-SPI interface of every object of the calculator's window, called on
a real accessibility bus with hostile arguments: indexes -1, the count, the count + 1 and
2^31 - 1; ranges reversed, empty and huge; texts shorter and longer than the field's; and no
arguments at all. After each call the window must answer within 2 s and no field may have
changed unless the call was an edit. Usage: at_spi_sweep_test.py LONGCALC (run inside desktop_session.sh)."""

import itertools
import sys
import unittest

from gi.repository import Gio, GLib
import pyatspi

from desktop_probe import ATSPI, FIELDS, MEMO, Bus, Calculator, pump, text_of, wait_for

PROGRAM = None
BIG = 2**31 - 1
# Calls that change a field's text, or run a command that does, as a user's edit or click would.
EDITS = {("EditableText", m) for m in ("SetTextContents", "InsertText", "DeleteText", "CutText",
                                       "PasteText")} | {("Action", "DoAction")}
# Signatures the program's objects answer to, with the values each argument takes.
UINTS = (0, 1, 2, 3, 99, 2**32 - 1)
STRINGS = ("", "7", "12 345", "ж😀b" * 3)
# Qt animates a click it is asked for, and runs the command 100 ms later.
CLICK_TIME = 0.3


def ints(count):
    """Hostile indexes and offsets for a count of children, characters or actions."""
    return sorted({-1, 0, count - 1, count, count + 1, BIG, -2**31})


def argument_lists(signature, count):
    """Argument tuples for a method of the given in-signature."""
    types = list(signature)
    if not types:
        return [()]
    values = {"i": ints(count), "u": UINTS, "s": STRINGS, "b": (True, False), "d": (0.0, -1.0),
              "n": (0, -1), "q": (0, 65535), "x": (0, -1), "t": (0,)}
    if all(t in values for t in types) and len(types) <= 2:
        return list(itertools.product(*(values[t] for t in types)))
    if all(t in values for t in types):
        # Many arguments: each value in every argument at once, then each argument on its own
        # past the others' first value.
        columns = [values[t] for t in types]
        lists = set(tuple(c[i % len(c)] for c in columns) for i in range(max(map(len, columns))))
        for at, column in enumerate(columns):
            for value in column:
                lists.add(tuple(value if i == at else c[0] for i, c in enumerate(columns)))
        return sorted(lists, key=repr)
    return []  # a signature with variants or structures: none of the program's methods


class SweepTest(unittest.TestCase):
    def setUp(self):
        self.calc = Calculator(PROGRAM)
        self.addCleanup(self.calc.close)
        self.bus = Bus()

    def snapshot(self):
        return {name: text_of(field) for name, field in self.fields.items()}

    def restore(self, texts):
        for name, text in texts.items():
            if text_of(self.fields[name]) != text:
                self.calc.type_into(name, text)

    def methods(self, obj):
        """(interface, method, in-signature) for each method the object declares."""
        return [(interface[len(ATSPI):], method, signature)
                for interface, methods in self.bus.declared(obj).methods.items()
                for method, (signature, _) in methods.items()]

    @staticmethod
    def count_for(obj, interface):
        if obj.getRole() == pyatspi.ROLE_APPLICATION:
            return obj.childCount
        if interface in ("Text", "EditableText"):
            return obj.queryText().characterCount
        if interface == "Action":
            return obj.queryAction().nActions
        return obj.childCount

    def test_no_call_hangs_the_window_or_changes_a_field_unasked(self):
        self.calc.type_into("число 1", "5535")
        self.calc.type_into("число 2", "a😀b")
        self.calc.type_into("для заметок", "see 12 345. Then 6")
        self.calc.press("сложение")  # the window's announcement appears among its objects
        wait_for(lambda: text_of(self.calc.field("результат")) != "0", 5, "the sum")
        self.fields = {name: self.calc.field(name) for name in FIELDS + (MEMO,)}
        texts = self.snapshot()
        objects = self.calc.every_object()
        calls = 0
        faults = []
        for obj in objects:
            label = "%s %r" % (obj.getRoleName(), obj.name)
            plan = []
            for interface, method, signature in self.methods(obj):
                count = self.count_for(obj, interface)
                plan += [(interface, method, signature, args)
                         for args in argument_lists(signature, count)]
                # Arguments missing: Qt's bridge read past the end of the message's list.
                if signature:
                    plan.append((interface, method, "", ()))
            # Setters that the bridge answers as methods too, without declaring them so.
            plan += [("Application", "SetId", "", ()), ("Value", "SetCurrentValue", "", ())]
            for interface, method, signature, args in plan:
                calls += 1
                what = "%s %s.%s%r" % (label, interface, method, args)
                try:
                    self.bus.call(obj, interface, method, signature, *args)
                except GLib.Error as error:
                    if error.matches(Gio.io_error_quark(), Gio.IOErrorEnum.TIMED_OUT):
                        faults.append("no answer within 2 s: " + what)
                try:
                    self.assertEqual(self.calc.frame.name, "Form1")
                except Exception:  # noqa: BLE001 - the window is gone or hung
                    self.fail("the window stopped answering after " + what)
                if (interface, method) == ("Action", "DoAction"):
                    # A button pressed through AT-SPI is clicked a moment later.
                    pump(CLICK_TIME)
                now = self.snapshot()
                if now != texts:
                    if (interface, method) not in EDITS:
                        changed = [n for n in now if now[n] != texts[n]]
                        faults.append("%s changed by %s" % (changed, what))
                    self.restore(texts)
        print("%d calls on %d objects" % (calls, len(objects)), flush=True)
        self.assertEqual(faults, [])


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
