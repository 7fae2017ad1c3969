"""Each fault of Qt's AT-SPI bridge that the window's guard covers (window/README.md), shown on
the program built without the guard and with Qt's own interface for the scroll area. A row whose
fault no longer shows fails and says so, the guard's handling of that fault being then of no use on
that Qt; a row expects the bridge to answer right only on the Qt releases measured so. Each row
starts a program of its own, since many of the faults kill it.
Usage: at_spi_unguarded_test.py LONGCALC_UNGUARDED (run inside desktop_session.sh)."""

import signal
import subprocess
import sys
import unittest

import pyatspi
from gi.repository import Atspi, Gio, GLib

from desktop_probe import QUERY_TIMEOUT_MS, Bus, Calculator, text_of, wait_for

PROGRAM = None
# The bus tells of a program that died as soon as its connection closes; its exit follows at once.
EXIT_WAIT = 10
NOTES = "для заметок"
# A value that one of the window's scroll bars, of the range 0 to 1, can take.
SET_VALUE = 1.0


def answer_to(bus, obj, interface, method, signature="", *args):
    """What a call got: its reply's values, or the error raised in their place."""
    try:
        return "reply %r" % (bus.call_on(obj, interface, method, signature, *args),)
    except GLib.Error as error:
        if error.matches(Gio.io_error_quark(), Gio.IOErrorEnum.TIMED_OUT):
            return "no reply within %d ms" % QUERY_TIMEOUT_MS
        return "error %s" % (Gio.DBusError.get_remote_error(error) or error.message)


def died(calc, answer):
    """Whether the program died by a segmentation fault, and what was seen: the answer to the
    call it was given last and how the program ended."""
    try:
        status = calc.process.wait(EXIT_WAIT)
    except subprocess.TimeoutExpired:
        return False, "%s; the program still runs" % answer
    if status < 0:
        return status == -signal.SIGSEGV, "%s; the program died of %s" % (
            answer, signal.Signals(-status).name)
    return False, "%s; the program exited with status %d" % (answer, status)


def kills(calc, bus, obj, interface, method, signature="", *args):
    """The call on `obj`, and whether the program died of it by a segmentation fault."""
    return died(calc, answer_to(bus, obj, interface, method, signature, *args))


def atspi(interface):
    return "org.a11y.atspi." + interface


# Each check makes the hostile call of one row and gives whether the fault showed and what was
# seen.


def child_past_the_scroll_areas_children(calc, bus):
    area = calc.frame[0]
    return kills(calc, bus, area, atspi("Accessible"), "GetChildAtIndex", "i", area.childCount)


def range_extents_of_a_huge_range(calc, bus):
    calc.type_into(NOTES, "5535")
    answer = answer_to(bus, calc.field(NOTES), atspi("Text"), "GetRangeExtents", "iiu", -1,
                       2**31 - 1, pyatspi.DESKTOP_COORDS)
    return answer.startswith("no reply"), answer


def inserted_text_padded(calc, bus):
    field = calc.field(NOTES)
    answer = answer_to(bus, field, atspi("EditableText"), "InsertText", "isi", 0, "12", 5)
    count = wait_for(lambda: field.queryText().characterCount, 5, "the text inserted")
    # The bus carries a text up to its first null character, and the padding may be nulls.
    return count != 2, "%s; the field holds %d characters, read back as %r" % (
        answer, count, text_of(field))


def bounded_ranges(calc, bus):
    calc.type_into(NOTES, "see 12 345")
    field = calc.field(NOTES)
    x, y, width, height = Calculator.extents(field)
    answer = answer_to(bus, field, atspi("Text"), "GetBoundedRanges", "iiiiuuu", x, y, width,
                       height, pyatspi.DESKTOP_COORDS, pyatspi.TEXT_CLIP_NONE,
                       pyatspi.TEXT_CLIP_NONE)
    return answer.startswith("no reply"), answer


def extents_in(coordinates):
    def check(calc, bus):
        field = calc.field("число 1")
        screen = Calculator.extents(field)
        ((x, y, width, height),) = bus.call(field, "Component", "GetExtents", "u", int(coordinates))
        return (width, height) != screen[2:], "%r on the screen, %r in the %s's coordinates" % (
            screen, (x, y, width, height), "window" if coordinates == pyatspi.WINDOW_COORDS
            else "parent")
    return check


def character_at_offset(calc, bus):
    calc.type_into(NOTES, "a😀b")
    answer = bus.call(calc.field(NOTES), "Text", "GetCharacterAtOffset", "i", 1)
    return answer != (ord("😀"),), "reply %r for %r" % (answer, "😀")


def set_current_value(calc, bus):
    # The bridge reads the value past the end of the call's one argument, whatever lies there: in
    # the runs measured, on Qt 6.4.2 and 6.8.2, the program died of the first call or of a later
    # one, and a call it lived through left the bar where it was. So one call on a bar that can
    # take the value shows the fault either way.
    bar = next(bar for bar in calc.all(pyatspi.ROLE_SCROLL_BAR)
               if bar.queryValue().maximumValue >= SET_VALUE)
    answer = answer_to(bus, bar, atspi("Value"), "SetCurrentValue", "d", SET_VALUE)
    if answer.startswith("reply"):
        value = bar.queryValue().currentValue
        return value != SET_VALUE, "%s; the bar's value is %r, not %r" % (answer, value, SET_VALUE)
    return died(calc, answer)


def properties_get_all(calc, bus):
    # The bridge takes a property's name from past the end of the call's one argument: the program
    # dies of it, or, where that memory happens to hold a string, replies that there is no such
    # interface (seen once in 20 runs on Qt 6.8.2). A bridge without the fault answers the
    # interface's properties.
    answer = answer_to(bus, calc.field("число 1"), "org.freedesktop.DBus.Properties", "GetAll",
                       "s", atspi("Accessible"))
    if answer.startswith("reply ({"):
        return False, answer
    return True, died(calc, answer)[1]


def too_few_arguments(calc, bus):
    return kills(calc, bus, calc.field("число 1"), atspi("Component"), "GetExtents")


PROPERTIES = "org.freedesktop.DBus.Properties"


def bounded_ranges_property(calc, bus):
    # Read as the method GetBoundedRanges, its seven arguments taken from the call's two.
    return kills(calc, bus, calc.field("число 1"), PROPERTIES, "Get", "ss", atspi("Text"),
                 "BoundedRanges")


def method_name_as_property(calc, bus):
    answer = answer_to(bus, calc.field("число 1"), PROPERTIES, "Get", "ss", atspi("Component"),
                       "Size")
    return answer.startswith("reply (") and not answer.startswith("reply (GLib"), answer


def text_contents_property_set(calc, bus):
    field = calc.field(NOTES)
    calc.type_into(NOTES, "12")
    answer = answer_to(bus, field, PROPERTIES, "Set", "ssv", atspi("EditableText"),
                       "TextContents", GLib.Variant("s", "34"))
    held = wait_for(lambda: text_of(field) != "12" and text_of(field), 5, "the text set") \
        if answer.startswith("reply") else text_of(field)
    return held == atspi("EditableText"), "%s; the field holds %r" % (answer, held)


def application_id_set(calc, bus):
    answer = answer_to(bus, calc.app, PROPERTIES, "Set", "ssv", atspi("Application"), "Id",
                       GLib.Variant("i", 42))
    return answer.startswith("no reply"), answer


def action_past_the_actions(calc, bus):
    button = calc.all(pyatspi.ROLE_PUSH_BUTTON)[0]
    answer = answer_to(bus, button, atspi("Action"), "DoAction", "i", 99)
    return answer == "error org.freedesktop.DBus.Error.UnknownObject", answer


def copy_text_reply(calc, bus):
    calc.type_into(NOTES, "12")
    answer = answer_to(bus, calc.field(NOTES), atspi("EditableText"), "CopyText", "ii", 0, 1)
    return answer != "reply ()", answer


def accessible_id_reply(calc, bus):
    field = calc.field("число 1")
    try:
        reply = bus.connection.call_sync(field.app.bus_name, field.path, atspi("Accessible"),
                                         "GetAccessibleId", None, None, Gio.DBusCallFlags.NONE,
                                         QUERY_TIMEOUT_MS)
    except GLib.Error as error:
        return False, "error %s" % (Gio.DBusError.get_remote_error(error) or error.message)
    return reply.get_type_string() != "(s)", "reply %r, of type %s" % (reply.unpack(),
                                                                       reply.get_type_string())


def string_of_no_granularity(calc, bus):
    answer = answer_to(bus, calc.field("число 1"), atspi("Text"), "GetStringAtOffset", "iu", 0, 5)
    return answer == "error org.freedesktop.DBus.Error.UnknownObject", answer


# Each row: the fault, the check that shows it, and the Qt releases measured without it, where the
# row expects the bridge to answer right. On any other release the row expects the fault.
FAULTS = {
    "child_past_the_scroll_areas_children": (
        "Accessible.GetChildAtIndex(count) on the scroll area kills the program",
        child_past_the_scroll_areas_children, ()),
    "range_extents_of_a_huge_range": (
        "Text.GetRangeExtents(-1, 2^31 - 1) never answers", range_extents_of_a_huge_range, ()),
    "inserted_text_padded": (
        "EditableText.InsertText(0, \"12\", 5) pads the text to 5 characters",
        inserted_text_padded, ()),
    "bounded_ranges": ("Text.GetBoundedRanges never answers", bounded_ranges, ()),
    "extents_in_window_coordinates": (
        "Component.GetExtents(WINDOW) moves the left and top edges alone",
        extents_in(pyatspi.WINDOW_COORDS), ("6.8.2",)),
    "extents_in_parent_coordinates": (
        "Component.GetExtents(PARENT) moves the left and top edges alone",
        extents_in(int(Atspi.CoordType.PARENT)), ("6.8.2",)),
    "character_at_offset": (
        "Text.GetCharacterAtOffset gives another number than the character's code point",
        character_at_offset, ("6.8.2",)),
    "set_current_value": (
        "Value.SetCurrentValue(d) on a scroll bar kills the program or sets another value",
        set_current_value, ()),
    "properties_get_all": (
        "Properties.GetAll(interface) kills the program or answers no properties",
        properties_get_all, ()),
    "too_few_arguments": (
        "Component.GetExtents() without its argument kills the program", too_few_arguments, ()),
    "bounded_ranges_property": (
        "Properties.Get(Text, BoundedRanges) kills the program", bounded_ranges_property, ()),
    "method_name_as_property": (
        "Properties.Get(Component, Size) replies with the method's bare (ii)",
        method_name_as_property, ()),
    "text_contents_property_set": (
        "Properties.Set(EditableText, TextContents, v) puts the interface's name in the field",
        text_contents_property_set, ()),
    "application_id_set": (
        "Properties.Set(Application, Id, v) never replies", application_id_set, ()),
    "action_past_the_actions": (
        "Action.DoAction(99) on a button is refused as an unknown object",
        action_past_the_actions, ()),
    "copy_text_reply": (
        "EditableText.CopyText, declared with no reply, replies", copy_text_reply, ()),
    # Qt 6.4.2 has no GetAccessibleId: refused, as any call it has no answer for, as an unknown
    # object.
    "accessible_id_reply": (
        "Accessible.GetAccessibleId, declared (s), replies (v)", accessible_id_reply, ("6.4.2",)),
    # Qt 6.4.2 has no GetStringAtOffset, and refuses it so whatever its arguments.
    "string_of_no_granularity": (
        "Text.GetStringAtOffset(0, 5), a granularity there is not, is refused as an unknown "
        "object", string_of_no_granularity, ()),
}


class UnguardedTest(unittest.TestCase):
    def setUp(self):
        self.calc = Calculator(PROGRAM)
        self.addCleanup(self.calc.close)
        self.qt = self.calc.app.get_toolkit_version()

    def expect(self, fault, check, fixed_in):
        shown, seen = check(self.calc, Bus())
        print("Qt %s: %s: %s: %s" % (self.qt, "fault shown" if shown else "no fault", fault,
                                     seen), flush=True)
        if self.qt in fixed_in:
            self.assertFalse(shown, "Qt %s has fault \"%s\" again (%s), measured without it"
                             % (self.qt, fault, seen))
        elif not shown:
            self.fail("Qt %s no longer has fault \"%s\" (%s): the guard's handling of it can go"
                      % (self.qt, fault, seen))


for row, (row_fault, row_check, row_fixed_in) in FAULTS.items():
    setattr(UnguardedTest, "test_" + row,
            lambda self, fault=row_fault, check=row_check, fixed_in=row_fixed_in:
            self.expect(fault, check, fixed_in))


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
