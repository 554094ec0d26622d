"""The line heard: the built program in a real X window plays into a private
PulseAudio's null sink (sound_server.py), and parec records what it played.
The recording's pitch rises for k > 0 and falls for k < 0, its ticks stand
where the line crosses the axes, and its sides follow x.

A sweep crosses the panel's x span, 240 to 7440 twips, in 3 s, silent where
the line is beside the panel: a moment of the sound is an x of the line,
(twips - 240) / 7200 * 3 s from the sweep's start. The recording starts with
the stream, a little after the sweep; the times are counted from where the
sound starts, which is where the line enters the panel."""

import array
import math
import os
import shlex
import shutil
import sys
import tempfile
import time
import unittest

from form1 import PANEL_INSIDE, PANEL_INSIDE_SIZE
from program_window import ProgramWindow
from sound_server import RATE, SoundServer, loudness, pitch_track, sounding
from xsession import DEADLINE, XSession

PROGRAM = None  # the built program, given on the command line

TICK_PITCH = 6000  # far above every tone and its harmonics
CELL_RULE = (222, 226, 234)  # the squared paper's rules between the fifth ones
# A sound has ended once this much silence follows it: longer than any pause
# within the sound of one line.
SILENCE_AFTER = 1.0


def seconds_at(twips):
    return (twips - 240) / 7200 * 3


def twips_of(x, range_=10):
    return 3720 + x * 2460 / range_


# The panel's inside reaches 2520 twips above the origin and 2625 below it:
# y from 10.24 down to -10.67 in the range 10.
TOP, BOTTOM = 2520 / 246, -2625 / 246


def ticks(samples, start, end, window=0.002):
    """The moments, in seconds from start, where a burst of the ticks' pitch
    begins: the power at that pitch in each window, by Goertzel's sum, far
    above its median."""
    signal = [samples[i] + samples[i + 1] for i in range(2 * start, 2 * end - 1, 2)]
    size = int(window * RATE)
    coefficient = 2 * math.cos(2 * math.pi * TICK_PITCH / RATE)
    # A Hann window keeps the tone's own power out of the ticks' pitch.
    hann = [0.5 - 0.5 * math.cos(2 * math.pi * i / (size - 1)) for i in range(size)]
    powers = []
    for first in range(0, len(signal) - size, size // 2):
        s1 = s2 = 0.0
        for value, weight in zip(signal[first:first + size], hann):
            s1, s2 = value * weight + coefficient * s1 - s2, s1
        powers.append(s1 * s1 + s2 * s2 - coefficient * s1 * s2)
    if not powers:
        return []
    floor = sorted(powers)[len(powers) // 2]
    loud = max(powers)
    found, inside = [], False
    for index, power in enumerate(powers):
        if power > max(floor * 30, loud / 20):
            if not inside:
                found.append(index * window / 2)
            inside = True
        else:
            inside = False
    return found


class SoundInX(ProgramWindow, unittest.TestCase):
    def setUp(self):
        self.x = XSession().__enter__()
        self.addCleanup(self.x.__exit__, None, None, None)

    def start_program(self, server):
        ProgramWindow.start_program(self, PROGRAM, PULSE_SERVER=server.env["PULSE_SERVER"])

    @staticmethod
    def recorded_so_far(server):
        samples = array.array("h")
        try:
            with open(server.recording, "rb") as raw:
                data = raw.read()
        except FileNotFoundError:  # parec has not opened it yet
            data = b""
        samples.frombytes(data[:len(data) // 4 * 4])
        return samples

    def wait_to_hear(self, server, ended):
        """Waits for the recording to hold a sound, and with ended for the
        sound to have ended too."""
        def heard():
            samples = self.recorded_so_far(server)
            span = sounding(samples)
            return span and (not ended or len(samples) // 2 - span[1] >= SILENCE_AFTER * RATE)
        self.x.wait_for(heard, "the sound to end" if ended else "a sound")

    def record(self, server, *keys):
        """The samples recorded from keys until the sound they start has
        ended, and the frames where it starts and ends."""
        server.start_recording()
        self.x.key(*keys)
        self.wait_to_hear(server, ended=True)
        samples = server.stop_recording()
        span = sounding(samples)
        self.assertIsNotNone(span, "nothing was heard")
        return samples, span

    # ----------------------------------------------------------------------

    def test_the_pitch_rises_for_a_rising_line_and_falls_for_a_falling_one(self):
        # (k, b, where the line enters and leaves the panel in x, rising)
        lines = [("1", "0", BOTTOM, TOP, True), ("-2", "3", (3 - TOP) / 2, (3 - BOTTOM) / 2, False)]
        with SoundServer() as server:
            self.start_program(server)
            for k, b, enters, leaves, rising in lines:
                with self.subTest(f"y = {k}x + {b}"):
                    self.plot(k, b)
                    samples, (start, end) = self.record(server, "ctrl+l")
                    heard = (end - start) / RATE
                    expected = seconds_at(twips_of(leaves)) - seconds_at(twips_of(enters))
                    self.assertAlmostEqual(heard, expected, delta=0.05)
                    track = pitch_track(samples, start, end)
                    print(f"y = {k}x + {b}: pitch every 0.1 s:",
                          ", ".join(f"{t:.2f} s {hz:.0f} Hz" for t, hz in track), flush=True)
                    hertz = [hz for _, hz in track]
                    steps = [b - a for a, b in zip(hertz, hertz[1:])]
                    if rising:
                        self.assertTrue(all(step > 0 for step in steps), hertz)
                        self.assertAlmostEqual(hertz[0], 220 * 2 ** (3 * 0.05 / expected), delta=25)
                    else:
                        self.assertTrue(all(step < 0 for step in steps), hertz)
                        self.assertGreater(hertz[0], 1500)
                    # The ends: 220 Hz at the bottom of the range, 1760 Hz at its top.
                    self.assertLess(min(hertz), 280)
                    self.assertGreater(max(hertz), 1500)
                    # The sides follow x: on y = x, which crosses most of the
                    # panel, the left ear first and the right one last.
                    if rising:
                        quarter = (end - start) // 4
                        left_first, right_first = loudness(samples, start, start + quarter)
                        left_last, right_last = loudness(samples, end - quarter, end)
                        self.assertGreater(left_first, 1.5 * right_first)
                        self.assertGreater(right_last, 1.5 * left_last)
            self.close_and_expect_clean_exit()

    def test_the_ticks_stand_where_the_line_crosses_the_axes(self):
        # y = -2x + 3 enters the panel at its top, x = (3 - 10.24) / 2, crosses
        # the y axis at x = 0 (one tick) and the x axis at x = 1.5 (two ticks,
        # 0.06 s apart).
        enters = seconds_at(twips_of((3 - TOP) / 2))
        expected = [seconds_at(twips_of(0)) - enters, seconds_at(twips_of(1.5)) - enters,
                    seconds_at(twips_of(1.5)) - enters + 0.06]
        with SoundServer() as server:
            self.start_program(server)
            self.plot("-2", "3")
            samples, (start, end) = self.record(server, "ctrl+l")
            found = ticks(samples, start, end)
            print("ticks at", [f"{t:.3f}" for t in found], "expected", [f"{t:.3f}" for t in expected], flush=True)
            self.assertEqual(len(found), 3, found)
            for heard, when in zip(found, expected):
                self.assertAlmostEqual(heard, when, delta=0.015)
            self.close_and_expect_clean_exit()

    def plot_and_click_the_panel(self, server):
        self.start_program(server)
        self.plot("1", "0")
        # A click on the panel gives it the focus, and holds a point there.
        panel = self.at(PANEL_INSIDE)
        self.x.click(panel[0] + 200, panel[1] + 150)

    def test_space_plays_and_stops_and_each_step_of_the_point_sounds(self):
        with SoundServer() as server:
            self.plot_and_click_the_panel(server)
            # The second Space comes once the sound is heard.
            server.start_recording()
            self.x.key("space")
            self.wait_to_hear(server, ended=False)
            self.x.key("space")
            self.wait_to_hear(server, ended=True)
            samples = server.stop_recording()
            span = sounding(samples)
            self.assertIsNotNone(span, "nothing was heard")
            # y = x sounds for 2.14 s from 0.36 s on, unless stopped.
            self.assertLess((span[1] - span[0]) / RATE, 1.9)

            # A step of the point: a tone of 80 ms.
            samples, (start, end) = self.record(server, "Right")
            self.assertAlmostEqual((end - start) / RATE, 0.08, delta=0.015)
            self.close_and_expect_clean_exit()

    def test_without_a_sound_device_a_message_says_so(self):
        with SoundServer(sink=False) as server:
            self.start_program(server)
            self.plot("1", "0")
            self.press_expecting_message("ctrl+l")
            self.close_and_expect_clean_exit()

    # While the sound server does not answer, the window goes on: the stop,
    # the sound asked for again and a step's tone wait on their own thread,
    # and the squared paper comes on the screen meanwhile.
    def test_the_window_answers_while_the_sound_server_does_not(self):
        with SoundServer() as server:
            self.plot_and_click_the_panel(server)
            self.x.key("space")
            server.wait_for_stream()
            server.pause()
            try:
                self.x.key("ctrl+l")
                self.x.key("space")
                self.x.key("Right")
                self.x.key("ctrl+g")
                self.x.wait_for(lambda: self.squared_paper_shown(), "the squared paper with the sound server stopped")
            finally:
                server.resume()
            self.close_and_expect_clean_exit()

    def squared_paper_shown(self):
        left, top = self.at(PANEL_INSIDE)
        width, height = PANEL_INSIDE_SIZE
        return self.x.screenshot().count((left, top, left + width, top + height), CELL_RULE) > 1000

    # Every way out while a sound plays ends it first: no crash, and nothing a
    # sanitizer reports.
    def start_a_sound(self, server):
        self.start_program(server)
        self.start_a_sound_in_the_window(server)

    def start_a_sound_in_the_window(self, server):
        self.plot("1", "0")
        self.x.key("ctrl+l")
        server.wait_for_stream()

    def test_closing_the_window_while_a_sound_plays(self):
        with SoundServer() as server:
            self.start_a_sound(server)
            self.close_and_expect_clean_exit()

    def test_the_display_going_while_a_sound_plays(self):
        with SoundServer() as server:
            self.start_a_sound(server)
            self.x.xvfb.kill()
            status = self.program.wait(DEADLINE)
            errors = self.program.stderr.read().decode(errors="replace")
            # Qt ends the program with 1 when its display breaks.
            self.assertEqual(status, 1, errors)
            self.assertNotIn("Sanitizer", errors)
            self.assertNotIn("runtime error", errors)

    # A sound server that went away and came back, as after its crash and
    # restart, plays the next sound asked for: the program asks it anew.
    def test_a_sound_server_that_comes_back_plays_the_next_sound(self):
        with SoundServer() as server:
            self.start_program(server)
            self.plot("1", "0")
            self.record(server, "ctrl+l")
            server.kill()
            self.press_expecting_message("ctrl+l")
            # Qt Multimedia tries the server once more on its own a few
            # seconds later, and says so when it gives up.
            said = self.error_output_until("pa_context_connect() failed")
            server.start()
            samples, (start, end) = self.record(server, "ctrl+l")
            self.assertGreater((end - start) / RATE, 1.5, said)
            self.close_and_expect_clean_exit()

    def error_output_until(self, text):
        """What the program wrote to its error output until text came."""
        pipe = self.program.stderr
        os.set_blocking(pipe.fileno(), False)
        said = b""

        def came():
            nonlocal said
            said += pipe.read() or b""
            return text.encode() in said
        try:
            self.x.wait_for(came, f"«{text}» from the program")
        finally:
            os.set_blocking(pipe.fileno(), True)
        return said.decode(errors="replace")

    # A fresh home without a session bus, as a pupil's account may have: a
    # sound played and the window closed leave no file there, and the program
    # starts no process, which strace would follow and wait for.
    def test_a_sound_leaves_no_file_and_no_process_behind(self):
        strace = shutil.which("strace")
        if not strace:
            self.skipTest("strace is not installed (scripts/setup.sh test installs it)")
        home = tempfile.mkdtemp(prefix="lineplot-home-")
        self.addCleanup(shutil.rmtree, home, ignore_errors=True)
        for name in ("DBUS_SESSION_BUS_ADDRESS", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                     "XDG_STATE_HOME", "PULSE_COOKIE"):
            self.x.env.pop(name, None)
        self.x.env["HOME"] = home
        # LeakSanitizer stops the process's threads through ptrace, which a
        # process strace follows cannot.
        if "ASAN_OPTIONS" in self.x.env:
            self.x.env["ASAN_OPTIONS"] += ":detect_leaks=0"
        log = os.path.join(self.x.tmp, "strace.log")
        traced = os.path.join(self.x.tmp, "traced-lineplot")
        with open(traced, "w") as script:
            script.write(f'#!/bin/sh\nexec {shlex.quote(strace)} -f -qq -e trace=execve -o {shlex.quote(log)} '
                         f'{shlex.quote(PROGRAM)}\n')
        os.chmod(traced, 0o755)
        with SoundServer() as server:
            ProgramWindow.start_program(self, traced, PULSE_SERVER=server.env["PULSE_SERVER"])
            self.start_a_sound_in_the_window(server)
            self.close_and_expect_clean_exit()
        with open(log, encoding="utf-8", errors="replace") as trace:
            started = [line.strip() for line in trace if "execve(" in line]
        with self.subTest("no process started"):
            self.assertEqual(len(started), 1, "\n".join(started))
            self.assertIn(PROGRAM, started[0])
        with self.subTest("no file written"):
            written = [os.path.join(folder, name) for folder, folders, files in os.walk(home)
                       for name in folders + files]
            self.assertEqual(written, [])


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
