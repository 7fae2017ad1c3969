"""Orca, the screen reader, over the calculator on a desktop of its own, driven from the
keyboard: a typed product and a sum with their results, each refusal of the commands, one of
them twice in a row, and a field's context menu under a Russian locale; and a walk through the
window, each step heard exactly: the window with its banner, a field's name before its value,
the context menu's first item as Shift+F10 opens it, and the emptied first number after
"очистить". What Orca said is read from its debug log, waited for as Orca writes it, and
printed. Each press must be followed by exactly what it showed, in the order pressed, in the
wording of Orca 43 (Debian 12) or Orca 48 (Debian 13).
Usage: orca_test.py LONGCALC (run inside desktop_session.sh)."""

import collections
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import pyatspi

from desktop_probe import TOO_LONG_FOR_A_PRODUCT, Calculator, digits, text_of, wait_for
from arithmetic_constants import (FIRST_ADDEND_TOO_LONG, MAX_ADDEND_CHARS, PRODUCT_TOO_LONG,
                                  SECOND_ADDEND_TOO_LONG)

PROGRAM = None
# How long another Orca of the same user, such as another build's test, may keep this one
# waiting.
OTHER_ORCA_WAIT = 240
# How long Orca may take to speak what it has heard of, on a loaded machine.
SPEAKING_WAIT = 60
# The keyboard's way through the window's first controls, Tab forwards, with their roles.
TAB_ORDER = {"число 1": pyatspi.ROLE_TEXT, "число 2": pyatspi.ROLE_TEXT,
             "результат": pyatspi.ROLE_TEXT, "умножение": pyatspi.ROLE_PUSH_BUTTON,
             "сложение": pyatspi.ROLE_PUSH_BUTTON, "для заметок": pyatspi.ROLE_TEXT,
             "предыдущий результат": pyatspi.ROLE_TEXT, "очистить": pyatspi.ROLE_PUSH_BUTTON}
STOPS = list(TAB_ORDER)

# Run by Orca at start from its preferences folder: its debug log is written out a line at a
# time, so that the test can wait for each utterance instead of sleeping.
CUSTOMIZATIONS = "import orca.debug\norca.debug.debugFile.reconfigure(line_buffering=True)\n"
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\{'established")
# A notification shown is spoken as its role's name and its content: Orca 43 says both in one
# utterance and ends it with a period ("notification результат 19134."), Orca 48 says the role's
# name alone and then the content as it stands ("notification", "результат 19134"). No result or
# message of the calculator ends with a period, so one at the end is Orca's.
NOTIFICATION = "notification"

# Orca's echo of the keys pressed: Orca 43 says "tab ", "left shift ", "F10 ".
KEY_ECHOES = {"tab", "left shift", "right shift", "shift", "f10", "return", "enter", "escape",
              "down", "space"}
# The names of roles that Orca 43 words otherwise than Orca 48, which says "умножение button."
# where Orca 43 says "умножение push button.".
ROLE_WORDINGS = {"push button": "button"}
# The major version of the Orca that speaks, for the readings in which the two differ: Orca 43
# says "43.1", Orca 48 "Orca version 48.1, AT-SPI2 version: 2.56.2".
ORCA_VERSION = int(re.search(r"\d+(?=\.)", subprocess.run(
    ["orca", "--version"], capture_output=True, text=True, check=True).stdout).group())
# How long a step of the walk may take to be heard in full, and how long Orca must then stay
# silent for the step to have been heard once.
STEP_WAIT = 20
QUIET_AFTER_STEP = 1.5

# One step of a keyboard walk through the window: the operands typed first, if any, the control
# Tabbed to first, unheard, if any, the keys pressed then, the control that has the focus after
# them, and what Orca says after the keys, as presented() reads it; a tuple of readings where
# the Orcas may differ in what they add to what the window shows (Orca 43 names the window when
# the focus comes back into it from a menu, which is a window of its own); a mapping from Orca's
# major version to its one reading where an Orca leaves out what the other says.
Step = collections.namedtuple("Step", "name operands start keys focus said")
# The window opens with the focus in "число 1", its "0" selected; each step starts where the one
# before ended.
WALK = (
    # Orca 48 speaks no description of the first object it presents: with no focus before, it
    # takes the window for the object presented before it, and leaves out a description that
    # object already had. It shows the banner on a braille display alone.
    Step("the window: its title, then its banner", None, None, (), "число 1",
         {43: "Form1 frame | сложение/умножение чисел | число 1 text | 0 selected",
          48: "Form1 frame | число 1 text | 0 selected"}),
    Step("Tab from a selected field: the next one's name, then its value", None, None,
         ("Tab",), "число 2", "число 2 text | 0 selected"),
    Step("Shift+Tab back: the name, then the value", None, None, ("shift+Tab",), "число 1",
         "число 1 text | 0 selected"),
    Step("Shift+F10: the menu with its first item chosen", None, None, ("shift+F10",), None,
         "Вырезать Ctrl+X"),
    Step("Down: the next item", None, None, ("Down",), None, "Копировать Ctrl+C"),
    # As the menu's window closes, Orca names the window the focus comes back to; Orca 48 at
    # times presents it whole, title and banner, as it does a window that becomes active.
    Step("Escape: the field again", None, None, ("Escape",), "число 1",
         ("Form1 | число 1 text | 0 selected", "число 1 text | 0 selected",
          "Form1 frame сложение/умножение чисел | число 1 text | 0 selected")),
    Step("Tab from a selected field to a button: the button alone", None, "результат", ("Tab",),
         "умножение", "умножение button"),
    Step("Tab from a button to an empty field: its name alone", None, "сложение", ("Tab",),
         "для заметок", "для заметок text"),
    Step("очистить: the first number, emptied, with the caret", ("12345", "6789"), "очистить",
         ("Return",), "число 1", "число 1 text"),
)


def presented(said):
    """What the utterances `said` present, without Orca's echo of the keys: the utterances in
    order, each without the period Orca 43 ends it with, with its spaces and tabs as single
    spaces, and with Orca 43's name of a role that it ends with in Orca 48's wording, joined by
    " | ". Utterances that one Orca splits where the other does not read alike only within one
    utterance: the test names both readings where they differ."""
    heard = []
    for utterance in said:
        text = " ".join(utterance.split())
        if text.lower() in KEY_ECHOES:
            continue
        text = text[:-1] if text.endswith(".") else text
        for orca43, orca48 in ROLE_WORDINGS.items():
            if text == orca43 or text.endswith(" " + orca43):
                text = text[:-len(orca43)] + orca48
                break
        heard.append(text)
    return " | ".join(heard)


# One calculation typed from the keyboard: its operands, the button pressed, how many times in a
# row, and what the window announces after each press.
Calculation = collections.namedtuple("Calculation",
                                     "name first second button presses announced")
CALCULATIONS = (
    Calculation("product", "12345", "6789", "умножение", 1, "результат 83810205"),
    Calculation("sum", "12345", "6789", "сложение", 1, "результат 19134"),
    Calculation("first addend too long", digits(MAX_ADDEND_CHARS + 1), "6789", "сложение", 1,
                FIRST_ADDEND_TOO_LONG),
    # The first addend at its limit, so that only the second one is refused.
    Calculation("second addend too long", digits(MAX_ADDEND_CHARS),
                digits(MAX_ADDEND_CHARS + 1), "сложение", 1, SECOND_ADDEND_TOO_LONG),
    # The same refusal again, with nothing changed in between.
    Calculation("product too long, twice", *TOO_LONG_FOR_A_PRODUCT, "умножение", 2,
                PRODUCT_TOO_LONG),
)


class Speech:
    """Orca's utterances as its debug log has them so far."""

    def __init__(self, path):
        self.path = path
        self.read_to = 0
        self.said = []

    def update(self):
        if not os.path.exists(self.path):
            return self.said
        with open(self.path, "rb") as log:
            log.seek(self.read_to)
            chunk = log.read()
        # Only whole lines: Orca may be half-way through one.
        whole = chunk[:chunk.rfind(b"\n") + 1]
        self.read_to += len(whole)
        self.said += UTTERANCE.findall(whole.decode("utf-8", errors="replace"))
        return self.said

    def mark(self):
        """The number of utterances so far, to wait for one said after it."""
        return len(self.update())

    def announced(self, since=0):
        """The contents of the notifications Orca has spoken after the mark `since`, in order."""
        return notifications(self.update()[since:])

    def wait_announced(self, since, what):
        """Waits until Orca has spoken a notification after the mark `since`, and gives the
        contents of all it has spoken since."""
        try:
            return wait_for(lambda: self.announced(since), SPEAKING_WAIT, "Orca to announce " + what)
        except AssertionError as error:
            raise AssertionError("%s; Orca said since: %r" % (error, self.said[since:])) from None

    def wait(self, since, what, matches):
        """Waits until Orca has said, after the mark `since`, an utterance for which `matches`
        holds."""
        try:
            return wait_for(lambda: any(matches(s) for s in self.update()[since:]), SPEAKING_WAIT,
                            "Orca to say " + what)
        except AssertionError as error:
            raise AssertionError("%s; Orca said since: %r" % (error, self.said[since:])) from None


class Services:
    """PulseAudio with a null sink, speech-dispatcher and Orca, each stopped by its process
    id, the last started first."""

    def __init__(self, work):
        self.work = work
        self.processes = []
        self.log = open(os.path.join(work, "services.log"), "w")
        # Orca speaks its own words in English; the calculator alone runs under Russian.
        env = {**os.environ, "LANG": "C.UTF-8"}
        self.start(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                    "-L", "module-null-sink sink_name=null", "-L", "module-native-protocol-unix"],
                   env)
        self.start(["speech-dispatcher", "--run-single", "--timeout", "0"], env)
        prefs = os.path.join(work, "prefs")
        os.mkdir(prefs)
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as customizations:
            customizations.write(CUSTOMIZATIONS)
        orca_log = os.path.join(work, "orca.log")
        self.speech = Speech(orca_log)
        # Orca runs once per user: another one, of another test run, makes it end at once. It
        # is waited for, not stopped.
        end = time.monotonic() + OTHER_ORCA_WAIT
        while True:
            self.orca = self.start(["orca", "--user-prefs", prefs, "--debug-file", orca_log], env)
            try:
                wait_for(lambda: self._orca_listens() or self.orca.poll() is not None, 60,
                         "Orca on the accessibility bus")
            except AssertionError:
                break
            if self.orca.poll() is None or time.monotonic() > end:
                break
            print("Another Orca of this user runs; waiting for it to end", flush=True)
            wait_for(lambda: not other_orcas(), max(end - time.monotonic(), 1),
                     "the other Orca of this user to end")
        wait_for(self._orca_listens, 1, "Orca on the accessibility bus")

    def start(self, command, env):
        process = subprocess.Popen(command, env=env, stdout=self.log, stderr=self.log)
        self.processes.append(process)
        return process

    def _orca_listens(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.orca.pid:
                return True
        return False

    def said(self):
        """Stops Orca, which writes out the rest of its log as it stops, and gives everything it
        said."""
        self.orca.send_signal(signal.SIGTERM)
        try:
            self.orca.wait(30)
        except subprocess.TimeoutExpired:
            # Orca 48 was seen once, on a busy machine, not to end after it had stopped speaking:
            # what it wrote before is what it said, and the checks of it decide.
            print("Orca did not end within 30 s of SIGTERM; killed", flush=True)
            self.orca.kill()
            self.orca.wait(30)
        return self.speech.update()

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.log.close()


def other_orcas():
    """The process ids of the Orcas this user runs, found as Orca itself finds them when it
    starts."""
    return subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                          capture_output=True, text=True).stdout.split()


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "100", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


def notifications(said):
    """The contents of the notifications in the utterances `said`, in order. A role's name said
    alone as the last utterance is left out until its content follows."""
    contents = []
    role_said = False
    for utterance in said:
        if role_said:
            contents.append(utterance)
            role_said = False
        elif utterance == NOTIFICATION:
            role_said = True
        elif utterance.startswith(NOTIFICATION + " "):
            contents.append(utterance[len(NOTIFICATION) + 1:])
    return [content[:-1] if content.endswith(".") else content for content in contents]


class NotificationsTest(unittest.TestCase):
    """How the utterances of either Orca are read as notifications, without Orca."""

    CASES = {
        "Orca 43, one utterance with a period": (
            ["notification результат 19134."], ["результат 19134"]),
        "Orca 48, the role's name and then the content": (
            ["notification", "результат 19134"], ["результат 19134"]),
        "Orca 48, the content with a period": (
            ["notification", "большие числа."], ["большие числа"]),
        "only the last period is Orca's": (
            ["notification результат 1.."], ["результат 1."]),
        "the role's name alone, its content not yet said": (
            ["notification результат 408.", "notification"], ["результат 408"]),
        "other utterances are no notifications": (
            ["число 1 text", "Return", "notifications", "сложение push button"], []),
        "the content after the role's name is taken as it stands": (
            ["notification", "notification результат 7"], ["notification результат 7"]),
        "in the order said": (
            ["notification", "результат 2", "Return", "notification результат 1."],
            ["результат 2", "результат 1"]),
    }

    def test_notifications_are_read_from_either_orcas_utterances(self):
        for name, (said, contents) in self.CASES.items():
            with self.subTest(name):
                self.assertEqual(notifications(said), contents)


class PresentedTest(unittest.TestCase):
    """How the utterances of a step are read, without Orca."""

    CASES = {
        "key echoes are left out": (["tab ", "число 2 text.", "0 selected."],
                                    "число 2 text | 0 selected"),
        "Orca 43's echo of Shift and F10": (["left shift ", "F10 ", "Вырезать\tCtrl+X."],
                                            "Вырезать Ctrl+X"),
        "a tab in an item's name is a space": (["Вырезать\tCtrl+X"], "Вырезать Ctrl+X"),
        "only the last period is Orca's": (["результат 1.."], "результат 1."),
        "a value before the name stays before it": (["0", "selected", "число 2 text."],
                                                    "0 | selected | число 2 text"),
        "a repeated utterance is heard twice": (["число 1 text.", "число 1 text."],
                                                "число 1 text | число 1 text"),
        "a digit typed is no key echo": (["1 ", "Selection deleted."], "1 | Selection deleted"),
        "nothing said": ([], ""),
        "Orca 43's push button": (["tab ", "умножение push button."], "умножение button"),
        "Orca 48's button": (["tab", "умножение button."], "умножение button"),
        "a role's name only where the utterance ends": (["push button text."],
                                                        "push button text"),
        "a role's name only as whole words": (["superpush button."], "superpush button"),
        "a role's name alone": (["push button"], "button"),
        "each utterance's own role": (["сложение push button.", "для заметок text."],
                                      "сложение button | для заметок text"),
    }

    def test_steps_are_read_from_the_utterances(self):
        for name, (said, heard) in self.CASES.items():
            with self.subTest(name):
                self.assertEqual(presented(said), heard)


class OrcaTest(unittest.TestCase):
    def setUp(self):
        work = tempfile.TemporaryDirectory()
        self.addCleanup(work.cleanup)
        self.services = Services(work.name)
        self.addCleanup(self.services.stop)
        self.speech = self.services.speech
        self.calc = Calculator(PROGRAM, {"LANG": "ru_RU.UTF-8", "LANGUAGE": "ru"})
        self.addCleanup(self.calc.close)
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                 str(self.calc.process.pid), "--name", "^Form1$"],
                                capture_output=True, text=True).stdout.split()
        self.assertTrue(window, "the calculator's window on the X server")
        mark = self.speech.mark()
        subprocess.run(["xdotool", "windowactivate", "--sync", window[0]], check=True)
        self.focus = STOPS[0]
        self.heard_focus(mark)
        self.activated = mark

    def said_since(self, mark):
        return self.speech.said[mark:]

    def windows(self):
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                               str(self.calc.process.pid), ""],
                              capture_output=True, text=True).stdout.split()

    def heard_focus(self, mark):
        """Waits until the control self.focus has the focus and Orca has presented it."""
        obj = self.calc.named(self.focus, TAB_ORDER[self.focus])
        wait_for(lambda: obj.getState().contains(pyatspi.STATE_FOCUSED), 10,
                 "focus on " + self.focus)
        self.speech.wait(mark, "the focus on " + self.focus,
                         lambda s: s.startswith(self.focus + " "))

    def move_to(self, name):
        """Tabs to the control named, forwards or back."""
        steps = STOPS.index(name) - STOPS.index(self.focus)
        if steps == 0:
            return
        mark = self.speech.mark()
        keys(*(["Tab"] * steps if steps > 0 else ["shift+Tab"] * -steps))
        self.focus = name
        self.heard_focus(mark)

    def type_operand(self, name, text):
        # Tab selects a field's whole text, which the typing replaces.
        self.move_to(name)
        type_text(text)
        field = self.calc.field(name)
        wait_for(lambda: text_of(field) == text, 30, "%r typed into %s" % (text, name))

    def test_every_result_and_refusal_is_spoken(self):
        expected = []
        for calc in CALCULATIONS:
            self.type_operand("число 1", calc.first)
            self.type_operand("число 2", calc.second)
            self.move_to(calc.button)
            for press in range(calc.presses):
                mark = self.speech.mark()
                keys("Return")
                what = "%s (press %d)" % (calc.name, press + 1)
                heard = self.speech.wait_announced(mark, what)
                self.assertEqual(heard[0], calc.announced,
                                 "%s; Orca said since the press: %r" % (what, self.said_since(mark)))
                expected.append(calc.announced)

        # The first number's context menu, from the keyboard.
        self.move_to("число 1")
        shown = self.windows()
        mark = self.speech.mark()
        keys("shift+F10")
        # A popup menu is a window of the program's, which Qt leaves out of its application's
        # children on the accessibility bus.
        wait_for(lambda: len(self.windows()) > len(shown), 10, "the context menu")
        # The menu opens with its first item chosen, the typing undone by it.
        self.speech.wait(mark, "the first item", lambda s: "Отменить действие" in s)
        mark = self.speech.mark()
        keys("Escape")
        self.heard_focus(mark)

        said = self.services.said()
        print("Orca said:", *("  " + s for s in said), sep="\n", flush=True)
        # Nothing announced twice, late, or between the presses.
        self.assertEqual(notifications(said), expected)
        self.assertFalse([s for s in said if "результат 0" in s or "Undo" in s], said)

    def heard_step(self, step, mark):
        """Waits until Orca has said what `step` shows since the mark `mark`, then for a quiet
        while, and checks that it said nothing more; gives what it said."""
        if isinstance(step.said, dict):
            self.assertIn(ORCA_VERSION, step.said, "what Orca %d says" % ORCA_VERSION)
            expected = (step.said[ORCA_VERSION],)
        else:
            expected = step.said if isinstance(step.said, tuple) else (step.said,)
        try:
            wait_for(lambda: presented(self.speech.update()[mark:]) in expected, STEP_WAIT,
                     "Orca to say " + " or ".join(map(repr, expected)))
        except AssertionError:
            pass
        end = time.monotonic() + QUIET_AFTER_STEP
        said = self.speech.update()[mark:]
        while time.monotonic() < end:
            time.sleep(0.1)
            if self.speech.update()[mark:] != said:
                said = self.speech.said[mark:]
                end = time.monotonic() + QUIET_AFTER_STEP
        return presented(said), expected, said

    def test_the_window_is_heard_as_it_is_seen(self):
        mark = self.activated
        for step in WALK:
            if step.operands:
                self.type_operand("число 1", step.operands[0])
                self.type_operand("число 2", step.operands[1])
            if step.start:
                self.move_to(step.start)
            if step.keys:
                shown = self.windows()
                mark = self.speech.mark()
                keys(*step.keys)
                if step.keys == ("shift+F10",):
                    wait_for(lambda: len(self.windows()) > len(shown), 10, "the context menu")
            focused = True
            if step.focus is not None:
                self.focus = step.focus
                obj = self.calc.named(step.focus, TAB_ORDER[step.focus])
                try:
                    wait_for(lambda: obj.getState().contains(pyatspi.STATE_FOCUSED), 10,
                             "focus on " + step.focus)
                except AssertionError:
                    focused = False
            heard, expected, said = self.heard_step(step, mark)
            print("%s: %r" % (step.name, said), flush=True)
            with self.subTest(step.name):
                self.assertTrue(focused, "the focus is not on %s" % step.focus)
                self.assertIn(heard, expected, "Orca said %r" % said)

if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
