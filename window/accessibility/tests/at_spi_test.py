"""The calculator over a real accessibility bus, as a screen reader queries it.
Usage: at_spi_test.py LONGCALC (run inside desktop_session.sh)."""

import sys
import unittest

import pyatspi
from gi.repository import Atspi, Gio, GLib

from desktop_probe import (FIELDS, MEMO, TOO_LONG_FOR_A_PRODUCT, Bus, Calculator, digits, pump,
                           text_of, wait_for)
from arithmetic_constants import PRODUCT_TOO_LONG

PROGRAM = None

BOUNDARIES = {
    "char": pyatspi.TEXT_BOUNDARY_CHAR,
    "word start": pyatspi.TEXT_BOUNDARY_WORD_START,
    "word end": pyatspi.TEXT_BOUNDARY_WORD_END,
    "sentence start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
    "sentence end": pyatspi.TEXT_BOUNDARY_SENTENCE_END,
    "line start": pyatspi.TEXT_BOUNDARY_LINE_START,
    "line end": pyatspi.TEXT_BOUNDARY_LINE_END,
}
# Each granularity, and the boundary that gives the same piece of text, where there is one.
GRANULARITIES = {
    "char": (Atspi.TextGranularity.CHAR, pyatspi.TEXT_BOUNDARY_CHAR),
    "word": (Atspi.TextGranularity.WORD, pyatspi.TEXT_BOUNDARY_WORD_START),
    "sentence": (Atspi.TextGranularity.SENTENCE, pyatspi.TEXT_BOUNDARY_SENTENCE_START),
    "line": (Atspi.TextGranularity.LINE, pyatspi.TEXT_BOUNDARY_LINE_START),
    "paragraph": (Atspi.TextGranularity.PARAGRAPH, None),
}
SCROLL_ANYWHERE = int(Atspi.ScrollType.ANYWHERE)
SCROLLED = 200  # digits, far more than the field shows
# Each row: a range to scroll to, its scroll type, where the caret stands before (so that the
# character is out of view) and the character then shown, or None where the call is refused.
SCROLLS = {
    "the first character": (0, 1, SCROLL_ANYWHERE, SCROLLED, 0),
    "the last character": (SCROLLED - 1, SCROLLED, SCROLL_ANYWHERE, 0, SCROLLED - 1),
    "one in the middle": (100, 101, int(Atspi.ScrollType.TOP_LEFT), 0, 100),
    "a reversed range": (150, 10, SCROLL_ANYWHERE, 0, 150),
    "an empty range": (120, 120, int(Atspi.ScrollType.LEFT_EDGE), 0, 120),
    "a range from before the text": (-2**31, 5, SCROLL_ANYWHERE, SCROLLED, 0),
    "a range past the text": (2**31 - 1, 2**31 - 1, SCROLL_ANYWHERE, 0, SCROLLED - 1),
    "a scroll type past anywhere": (0, 1, SCROLL_ANYWHERE + 1, SCROLLED, None),
    "the largest scroll type": (0, 1, 2**32 - 1, SCROLLED, None),
}


def declares(bus, obj, interface, method):
    return method in bus.declared(obj).methods.get("org.a11y.atspi." + interface, {})


def remote_error(call):
    """The D-Bus error a call raises, or None where it replies."""
    try:
        call()
    except GLib.Error as error:
        return Gio.DBusError.get_remote_error(error)
    return None


class AtSpiTest(unittest.TestCase):
    def setUp(self):
        self.calc = Calculator(PROGRAM)
        self.addCleanup(self.calc.close)

    def test_window_is_a_frame_and_every_text_object_is_named(self):
        self.assertEqual(self.calc.frame.getRole(), pyatspi.ROLE_FRAME)
        self.assertEqual(self.calc.frame.name, "Form1")
        names = sorted(o.name for o in self.calc.all(pyatspi.ROLE_TEXT))
        self.assertEqual(names, sorted(FIELDS + (MEMO,)))

    def test_no_object_gives_a_child_past_its_children(self):
        # Qt's own scroll area, the frame's one child, read past its list of children and the
        # program died.
        objects = [self.calc.frame] + self.calc.all()
        self.assertEqual(self.calc.frame.childCount, 1)
        bus = Bus()
        for obj in objects:
            count = obj.childCount
            for index in (count, count + 1, 2**31 - 1):
                with self.subTest(object=obj.getRoleName(), name=obj.name, index=index):
                    self.assertIsNone(obj.getChildAtIndex(index))
                    # The reply is AT-SPI's null object; pyatspi reads an empty reply as None too.
                    self.assertEqual(bus.call(obj, "Accessible", "GetChildAtIndex", "i", index),
                                     ((obj.app.bus_name, "/org/a11y/atspi/null"),))
        self.assertEqual(self.calc.frame.name, "Form1")  # still answering

    def test_range_extents_of_any_range_answer_at_once(self):
        # Qt's bridge walks every offset of the range, for an end of 2^31 - 1 for ever.
        self.calc.type_into("число 1", "5535")
        field = self.calc.field("число 1")
        text = field.queryText()
        x, y, width, height = Calculator.extents(field)
        whole = text.getRangeExtents(0, 4, pyatspi.DESKTOP_COORDS)
        for start, end in ((-1, 2**31 - 1), (0, 2**31 - 1), (-2**31, 2**31 - 1), (0, -1)):
            with self.subTest(start=start, end=end):
                self.assertEqual(text.getRangeExtents(start, end, pyatspi.DESKTOP_COORDS), whole)
        frame = self.calc.frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.assertEqual(tuple(text.getRangeExtents(0, 4, pyatspi.WINDOW_COORDS)),
                         (whole[0] - frame.x, whole[1] - frame.y) + tuple(whole[2:]))
        left, top, range_width, range_height = whole
        self.assertGreater(range_width, 0)
        self.assertTrue(x <= left and left + range_width <= x + width)
        self.assertTrue(y <= top and top + range_height <= y + height)
        # A range of no characters has no box: no size, and -1 for a place there is not.
        self.assertEqual(tuple(text.getRangeExtents(3, 3, pyatspi.DESKTOP_COORDS)), (-1, -1, 0, 0))

    def test_inserted_text_is_never_padded(self):
        # Qt's bridge padded the text with uninitialised characters up to the length given.
        cases = (("12", 5, "12"), ("12", 1, "1"), ("12", 0, ""), ("жж", 4, "жж"),
                 ("a😀b", 3, "a😀b"))
        for inserted, length, kept in cases:
            with self.subTest(inserted=inserted, length=length):
                self.calc.type_into("для заметок", "")
                field = self.calc.field("для заметок")
                field.queryEditableText().insertText(0, inserted, length)
                wait_for(lambda: text_of(field) == kept, 5, repr(kept))
                self.assertEqual(field.queryText().characterCount, len(kept))
        self.calc.type_into("число 1", "")
        self.calc.field("число 1").queryEditableText().insertText(0, "12", 5)
        self.calc.type_into("число 2", "1")
        self.calc.press("сложение")
        wait_for(lambda: text_of(self.calc.field("результат")) == "13", 5, "12 + 1")

    def test_bounded_ranges_answer(self):
        # Qt's bridge never replied: its reply type was not registered.
        self.calc.type_into("для заметок", "see 12 345")
        field = self.calc.field("для заметок")
        x, y, width, height = Calculator.extents(field)
        # libatspi's Python binding cannot read the list it gets back: asked on the bus itself.
        bus = Bus()
        clip = (pyatspi.TEXT_CLIP_NONE, pyatspi.TEXT_CLIP_NONE)

        def ranges_in(box_x, box_y, box_width, box_height, kind=pyatspi.DESKTOP_COORDS):
            ranges = bus.call(field, "Text", "GetBoundedRanges", "iiiiuuu", box_x, box_y,
                              box_width, box_height, kind, *clip)[0]
            return [r[:3] for r in ranges]

        self.assertEqual(ranges_in(x, y, width, height), [(0, 10, "see 12 345")])
        self.assertEqual(ranges_in(x - 100, y - 100, 10, 10), [])
        # Boxes of one pixel, the smallest there are: in the middle of the first character, and
        # just left of it and just above it, outside the text.
        left, top, char_width, char_height = field.queryText().getCharacterExtents(
            0, pyatspi.DESKTOP_COORDS)
        middle_x, middle_y = left + char_width // 2, top + char_height // 2
        self.assertEqual(ranges_in(middle_x, middle_y, 1, 1), [(0, 1, "s")])
        self.assertEqual(ranges_in(left - 1, middle_y, 1, 1), [])
        self.assertEqual(ranges_in(middle_x, top - 1, 1, 1), [])
        # A row one pixel high just above the text, as wide as the field: its height is its own.
        self.assertEqual(ranges_in(x, top - 1, width, 1), [])
        # A box over all there is, from far beyond the screen's top left to far beyond its
        # bottom right: its sides, past int's half, meet every character.
        far = -1_500_000_000
        self.assertEqual(ranges_in(far, far, 2**31 - 1, 2**31 - 1), [(0, 10, "see 12 345")])
        # The whole field's box again, counted from the window's corner.
        frame = self.calc.frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.assertEqual(ranges_in(x - frame.x, y - frame.y, width, height, pyatspi.WINDOW_COORDS),
                         [(0, 10, "see 12 345")])

    def test_properties_answer_and_refuse_arguments_of_other_types(self):
        # Qt's bridge reads the arguments of Properties.Get and Set without looking, and reads
        # every other Properties call, GetAll among them, as one of those: the program died. The
        # guard answers them all itself.
        field = self.calc.field("число 1")
        bus = Bus()
        accessible = "org.a11y.atspi.Accessible"

        def refused(error, method, signature="", *args):
            with self.subTest(method=method, signature=signature):
                with self.assertRaises(GLib.Error) as refusal:
                    bus.call_on(field, "org.freedesktop.DBus.Properties", method, signature, *args)
                self.assertEqual(Gio.DBusError.get_remote_error(refusal.exception),
                                 "org.freedesktop.DBus.Error." + error)

        self.assertEqual(bus.call_on(field, "org.freedesktop.DBus.Properties", "Get", "ss",
                                     accessible, "Name"), ("число 1",))
        (everything,) = bus.call_on(field, "org.freedesktop.DBus.Properties", "GetAll", "s",
                                    accessible)
        self.assertEqual((everything["Name"], everything["ChildCount"]), ("число 1", 0))
        refused("UnknownMethod", "Reset")
        for method, signature, args in (("Get", "", ()), ("Get", "s", (accessible,)),
                                        ("Set", "", ()), ("Set", "ss", (accessible, "Name")),
                                        ("GetAll", "", ())):
            refused("InvalidArgs", method, signature, *args)
        self.assertEqual(field.name, "число 1")  # still answering

    def test_a_method_asked_of_an_interface_without_it_answers(self):
        # Names the guard answers for one interface, asked of another without their arguments.
        field = self.calc.field("число 1")
        bus = Bus()
        for interface, method in (("Text", "GetChildAtIndex"), ("Component", "GetText"),
                                  ("Accessible", "GetExtents")):
            with self.subTest(interface=interface, method=method):
                try:
                    bus.call_on(field, "org.a11y.atspi." + interface, method)
                except GLib.Error:
                    pass  # refused, as the bridge may
                self.assertEqual(field.name, "число 1")  # still answering

    def test_extents_in_window_and_parent_coordinates_keep_their_size(self):
        # Qt's bridge moved only the left and top edges to the window's or the parent's corner.
        frame = self.calc.frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.assertNotEqual((frame.x, frame.y), (0, 0))
        for obj in [self.calc.frame] + self.calc.all():
            with self.subTest(object=obj.getRoleName(), name=obj.name):
                component = obj.queryComponent()
                screen = component.getExtents(pyatspi.DESKTOP_COORDS)
                window = component.getExtents(pyatspi.WINDOW_COORDS)
                self.assertEqual((window.width, window.height), (screen.width, screen.height))
                self.assertEqual((window.x, window.y), (screen.x - frame.x, screen.y - frame.y))
                if obj != self.calc.frame:
                    parent = obj.parent.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    inside = component.getExtents(Atspi.CoordType.PARENT)
                    self.assertEqual((inside.width, inside.height), (screen.width, screen.height))
                    self.assertEqual((inside.x, inside.y),
                                     (screen.x - parent.x, screen.y - parent.y))

    def test_contains_takes_a_point_by_both_its_coordinates(self):
        # Hidden objects, the scroll bars the window does not need, contain no point.
        shown = [o for o in [self.calc.frame] + self.calc.all()
                 if o.getState().contains(pyatspi.STATE_SHOWING)]
        self.assertGreater(len(shown), 10)
        frame = self.calc.frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        for obj in shown:
            with self.subTest(object=obj.getRoleName(), name=obj.name):
                component = obj.queryComponent()
                box = component.getExtents(pyatspi.DESKTOP_COORDS)
                right, bottom = box.x + box.width - 1, box.y + box.height - 1
                inside = [(box.x, box.y), (right, box.y), (box.x, bottom), (right, bottom)]
                outside = [(box.x - 1, box.y), (right + 1, box.y), (box.x, box.y - 1),
                           (box.x, bottom + 1)]
                self.assertEqual([component.contains(x, y, pyatspi.DESKTOP_COORDS)
                                  for x, y in inside + outside], [True] * 4 + [False] * 4)
                self.assertEqual([component.contains(x - frame.x, y - frame.y,
                                                     pyatspi.WINDOW_COORDS)
                                  for x, y in (inside[0], outside[0])], [True, False])

    def test_offsets_count_characters(self):
        self.calc.type_into("для заметок", "a😀b")
        text = self.calc.field("для заметок").queryText()
        self.assertEqual(text.characterCount, 3)
        self.assertEqual(text.getText(1, 2), "😀")
        self.assertEqual(text.getCharacterAtOffset(1), ord("😀"))
        self.assertEqual([text.getCharacterAtOffset(at) for at in (-1, 3)], [0, 0])  # no character
        self.assertEqual(text.getTextAtOffset(2, pyatspi.TEXT_BOUNDARY_CHAR), ("b", 2, 3))
        memo = self.calc.field(MEMO).queryText()
        whole = text_of(self.calc.field(MEMO))
        self.assertEqual(memo.getText(0, 2**31 - 1), whole)
        self.assertEqual(memo.getTextBeforeOffset(0, pyatspi.TEXT_BOUNDARY_CHAR), ("", -1, -1))

    def test_text_change_events_count_utf16_units(self):
        # A fault of Qt 6.4's bridge that the program does not reach (window/README.md): a
        # text-changed event gives the length of the text in UTF-16 units, which AT-SPI reads as
        # characters. When Qt counts characters, this fails, and the entry in the README goes.
        field = self.calc.field("для заметок")
        events = []

        def listen(event):
            events.append((event.type, event.detail1, event.detail2, event.any_data))

        pyatspi.Registry.registerEventListener(listen, "object:text-changed:insert")
        self.addCleanup(pyatspi.Registry.deregisterEventListener, listen,
                        "object:text-changed:insert")
        pump(0.5)  # the program learns of the listener before it sends events for it
        field.queryEditableText().setTextContents("a😀b")
        wait_for(lambda: events, 5, "a text-changed event")
        self.assertEqual(events, [("object:text-changed:insert", 0, 4, "a😀b")])
        self.assertEqual(field.queryText().characterCount, 3)

    def test_every_text_query_at_every_offset_answers(self):
        self.calc.type_into("число 1", "5535")
        self.calc.type_into("число 2", digits(20))
        self.calc.press("умножение")
        wait_for(lambda: text_of(self.calc.field("результат")) != "0", 60, "the product")
        self.calc.type_into("для заметок", "see 12 345. Then 6")
        bus = Bus()
        for obj in self.calc.all(pyatspi.ROLE_TEXT):
            text = obj.queryText()
            whole = text_of(obj)
            # Declared from Qt 6.8 on; before, a method the object has not.
            strings = declares(bus, obj, "Text", "GetStringAtOffset")
            if not strings:
                self.assertEqual(remote_error(lambda: bus.call(obj, "Text", "GetStringAtOffset",
                                                               "iu", 0, 0)),
                                 "org.freedesktop.DBus.Error.UnknownMethod")
            for offset in range(len(whole) + 1):
                for granularity_name, (granularity, boundary) in GRANULARITIES.items():
                    if not strings:
                        break
                    with self.subTest(field=obj.name, offset=offset,
                                      granularity=granularity_name):
                        at, start, end = bus.call(obj, "Text", "GetStringAtOffset", "iu", offset,
                                                  int(granularity))
                        self.assertEqual(at, whole[start:end])
                        if granularity == Atspi.TextGranularity.CHAR:
                            self.assertEqual(at, whole[offset:offset + 1])
                        elif offset < len(whole):
                            self.assertLessEqual(start, offset)
                            self.assertLess(offset, end)
                        if boundary is not None:
                            self.assertEqual((at, start, end),
                                             tuple(text.getTextAtOffset(offset, boundary)))
                for boundary_name, boundary in BOUNDARIES.items():
                    with self.subTest(field=obj.name, offset=offset, boundary=boundary_name):
                        # A program that spins on a query answers nothing: the call times out
                        # and raises.
                        at, start, end = text.getTextAtOffset(offset, boundary)
                        text.getTextBeforeOffset(offset, boundary)
                        text.getTextAfterOffset(offset, boundary)
                        self.assertEqual(at, whole[start:end])
                        if boundary == pyatspi.TEXT_BOUNDARY_CHAR:
                            self.assertEqual(at, whole[offset:offset + 1])
                        elif offset < len(whole):
                            self.assertLessEqual(start, offset)
                            self.assertLess(offset, end)

    def test_scrolling_to_a_substring_shows_it(self):
        # A line edit shows a stretch of its text around the caret; the characters out of view
        # lie left or right of the field. Scrolling to a range shows its first character: the
        # middle of its box within the field (the last one shown reaches a pixel past the
        # field's right edge).
        name = "число 1"
        self.calc.type_into(name, digits(SCROLLED))
        field = self.calc.field(name)
        bus = Bus()
        if not declares(bus, field, "Text", "ScrollSubstringTo"):
            # Declared from Qt 6.8 on; before, a method the object has not.
            self.assertEqual(remote_error(lambda: bus.call(field, "Text", "ScrollSubstringTo",
                                                           "iiu", 0, 1, SCROLL_ANYWHERE)),
                             "org.freedesktop.DBus.Error.UnknownMethod")
            return
        whole = text_of(field)
        x, _, width, _ = Calculator.extents(field)

        def shown(offset):
            pump(0.1)  # painted
            left, _, char_width, _ = bus.call(field, "Text", "GetCharacterExtents", "iu", offset,
                                              pyatspi.DESKTOP_COORDS)
            return char_width > 0 and x <= left + char_width // 2 < x + width

        for row, (start, end, scroll_type, caret, expected) in SCROLLS.items():
            with self.subTest(row=row):
                self.assertEqual(bus.call(field, "Text", "SetCaretOffset", "i", caret), (True,))
                if expected is None:
                    self.assertEqual(remote_error(lambda: bus.call(
                        field, "Text", "ScrollSubstringTo", "iiu", start, end, scroll_type)),
                                     "org.freedesktop.DBus.Error.InvalidArgs")
                    self.assertEqual(field.queryText().caretOffset, caret)
                    continue
                self.assertFalse(shown(expected), "shown before the call")
                self.assertEqual(bus.call(field, "Text", "ScrollSubstringTo", "iiu", start, end,
                                          scroll_type), (True,))
                self.assertTrue(shown(expected))
                self.assertEqual(text_of(field), whole)

    def test_attribute_runs_cover_the_text(self):
        self.calc.type_into("число 1", "5535")
        self.calc.type_into("число 2", digits(20))
        for name in FIELDS + (MEMO,):
            obj = self.calc.field(name)
            text = obj.queryText()
            whole = text_of(obj)
            self.assertTrue(whole or name == "для заметок", name)
            covered = set()
            for offset in range(len(whole)):
                with self.subTest(field=name, offset=offset):
                    _, start, end = text.getAttributeRun(offset, False)
                    self.assertLessEqual(start, offset)
                    self.assertLess(offset, end)
                    self.assertLessEqual(end, len(whole))
                    covered.update(range(start, end))
            self.assertEqual(covered, set(range(len(whole))), name)

    def test_refusal_shows_a_notification(self):
        # Orca 43 speaks an object that is not focused when a notification is shown: a
        # state-changed:showing event, detail1 1, from an object of role notification.
        first, second = TOO_LONG_FOR_A_PRODUCT
        self.calc.type_into("число 1", first)
        self.calc.type_into("число 2", second)
        events = []

        def listen(event):
            events.append((event.source.getRole(), event.source.name, event.detail1))

        pyatspi.Registry.registerEventListener(listen, "object:state-changed:showing")
        self.addCleanup(pyatspi.Registry.deregisterEventListener, listen,
                        "object:state-changed:showing")
        pump(0.5)  # the program learns of the listener before it sends events for it
        self.calc.press("умножение")
        wait_for(lambda: events, 60, "a notification shown")
        self.assertEqual(events, [(pyatspi.ROLE_NOTIFICATION, PRODUCT_TOO_LONG, 1)])

    def test_long_results_show_their_first_digit(self):
        self.calc.type_into("число 1", digits(19))
        self.calc.type_into("число 2", digits(16))
        self.calc.press("умножение")
        result = self.calc.field("результат")
        wait_for(lambda: len(text_of(result)) == 34, 60, "the product")
        self.calc.press("умножение")
        previous = self.calc.field("предыдущий результат")
        wait_for(lambda: len(text_of(previous)) == 34, 60, "the product copied")
        pump(0.3)  # painted
        for name in ("результат", "предыдущий результат"):
            with self.subTest(field=name):
                obj = self.calc.field(name)
                x, y, width, height = Calculator.extents(obj)
                text = obj.queryText()
                # The offset under the field's left edge: 0 when the text is shown from its start.
                self.assertEqual(
                    text.getOffsetAtPoint(x + 2, y + height // 2, pyatspi.DESKTOP_COORDS), 0)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
