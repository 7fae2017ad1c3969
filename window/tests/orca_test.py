"""Orca, the screen reader, over the calculator on a desktop of its own, driven from the
keyboard through a whole calculation: a typed product and its result, a refusal twice, and a
field's context menu under a Russian locale. What Orca said is read from its debug log, and
printed. Usage: orca_test.py LONGCALC (run inside desktop_session.sh)."""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import pyatspi

from desktop_probe import TOO_LONG_FOR_A_PRODUCT, Calculator, pump, text_of, wait_for
from arithmetic_constants import PRODUCT_TOO_LONG

PROGRAM = None
# Orca needs a moment after each key to hear of its effects and speak them.
SPEAKING_TIME = 2
# How long another Orca of the same user, such as another build's test, may keep this one
# waiting.
OTHER_ORCA_WAIT = 240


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
        self.orca_log = os.path.join(work, "orca.log")
        # Orca runs once per user: another one, of another test run, makes it end at once. It
        # is waited for, not stopped.
        end = time.monotonic() + OTHER_ORCA_WAIT
        while True:
            self.orca = self.start(["orca", "--user-prefs", os.path.join(work, "prefs"),
                                    "--debug-file", self.orca_log], env)
            try:
                wait_for(lambda: self._orca_listens() or self.orca.poll() is not None, 60,
                         "Orca on the accessibility bus")
            except AssertionError:
                break
            if self.orca.poll() is None or time.monotonic() > end:
                break
            print("Another Orca of this user runs; waiting for it to end", flush=True)
            time.sleep(2)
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

    def speech(self):
        """Stops Orca, which writes out its log as it stops, and gives what it said."""
        self.orca.send_signal(signal.SIGTERM)
        self.orca.wait(30)
        with open(self.orca_log, encoding="utf-8", errors="replace") as log:
            return re.findall(r"SPEECH OUTPUT: '(.*?)' ?\{'established", log.read())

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


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "100", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


class OrcaTest(unittest.TestCase):
    def setUp(self):
        work = tempfile.TemporaryDirectory()
        self.addCleanup(work.cleanup)
        self.services = Services(work.name)
        self.addCleanup(self.services.stop)
        self.calc = Calculator(PROGRAM, {"LANG": "ru_RU.UTF-8", "LANGUAGE": "ru"})
        self.addCleanup(self.calc.close)
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                 str(self.calc.process.pid), "--name", "^Form1$"],
                                capture_output=True, text=True).stdout.split()
        self.assertTrue(window, "the calculator's window on the X server")
        subprocess.run(["xdotool", "windowactivate", "--sync", window[0]], check=True)
        self.focus_on("число 1", pyatspi.ROLE_TEXT)

    def windows(self):
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                               str(self.calc.process.pid), ""],
                              capture_output=True, text=True).stdout.split()

    def focus_on(self, name, role):
        obj = self.calc.named(name, role)
        wait_for(lambda: obj.getState().contains(pyatspi.STATE_FOCUSED), 10, "focus on " + name)
        pump(SPEAKING_TIME)

    def test_a_calculation_is_spoken(self):
        first = self.calc.field("число 1")
        type_text("12345")
        wait_for(lambda: text_of(first) == "12345", 10, "12345 typed")
        keys("Tab")
        self.focus_on("число 2", pyatspi.ROLE_TEXT)
        type_text("6789")
        keys("Tab", "Tab")
        self.focus_on("умножение", pyatspi.ROLE_PUSH_BUTTON)
        keys("Return")
        wait_for(lambda: text_of(self.calc.field("результат")) == "83810205", 10, "the product")
        pump(SPEAKING_TIME)

        # Operands too long for a product, refused twice.
        keys("shift+Tab", "shift+Tab")
        self.focus_on("число 2", pyatspi.ROLE_TEXT)
        too_long_first, too_long_second = TOO_LONG_FOR_A_PRODUCT
        type_text(too_long_second)
        keys("shift+Tab")
        self.focus_on("число 1", pyatspi.ROLE_TEXT)
        type_text(too_long_first)
        wait_for(lambda: text_of(first) == too_long_first, 10, "the first operand typed")
        keys("Tab", "Tab", "Tab")
        self.focus_on("умножение", pyatspi.ROLE_PUSH_BUTTON)
        line = self.calc.named("", pyatspi.ROLE_NOTIFICATION)
        keys("Return")
        wait_for(lambda: line.name == PRODUCT_TOO_LONG, 10, "the refusal")
        pump(SPEAKING_TIME)
        keys("Return")
        pump(SPEAKING_TIME)

        # The first number's context menu, from the keyboard.
        keys("shift+Tab", "shift+Tab", "shift+Tab")
        self.focus_on("число 1", pyatspi.ROLE_TEXT)
        shown = self.windows()
        keys("shift+F10")
        # A popup menu is a window of the program's, which Qt leaves out of its application's
        # children on the accessibility bus.
        wait_for(lambda: len(self.windows()) > len(shown), 10, "the context menu")
        pump(SPEAKING_TIME)
        # Qt's menu opens with no item chosen; Down chooses the first.
        keys("Down")
        pump(SPEAKING_TIME)
        keys("Escape")
        pump(SPEAKING_TIME)

        said = self.services.speech()
        print("Orca said:", *("  " + s for s in said), sep="\n", flush=True)
        self.assertEqual(said.count("notification результат 83810205."), 1, said)
        self.assertEqual(said.count(f"notification {PRODUCT_TOO_LONG}."), 2, said)
        self.assertFalse([s for s in said if "результат 0" in s or "Undo" in s], said)
        self.assertTrue([s for s in said if "Отменить действие" in s], said)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
