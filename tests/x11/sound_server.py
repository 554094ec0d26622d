"""A sound server of the tests' own: a private PulseAudio in a temporary folder
with one null sink, which plays nowhere, and its monitor, which parec records.
Programs reach it alone through PULSE_SERVER in env; a desktop's own server,
if one runs, is neither asked nor touched. Also what a recording holds: its
pitch along the way, its loudness left and right, and where its clicks are.

Needs pulseaudio and pulseaudio-utils (parec, pactl); without them the tests
that use it skip.

    /usr/bin/python3 tests/x11/sound_server.py    records a second of a tone"""

import array
import math
import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from xsession import DEADLINE, end_server

RATE = 44100
SINK = "lineplot_test"


def _tool(name):
    path = shutil.which(name)
    if not path:
        raise unittest.SkipTest(f"{name} is not installed (scripts/setup.sh test installs pulseaudio)")
    return path


class SoundServer:
    """pulseaudio in the foreground as the test's child, with no configuration
    but a null sink and the native protocol on a socket in its folder: no
    other device, no network, no session bus. With sink=False it has no sink
    at all, as a machine without a sound card."""

    def __init__(self, sink=True):
        self.sink = sink
        self.process = None
        self.tmp = None
        self.recorder = None

    def __enter__(self):
        pulseaudio = _tool("pulseaudio")
        self.pactl, self.parec = _tool("pactl"), _tool("parec")
        self.tmp = tempfile.mkdtemp(prefix="lineplot-sound-")
        os.chmod(self.tmp, 0o700)
        self.socket = os.path.join(self.tmp, "pulse.sock")
        self.env = dict(os.environ, PULSE_SERVER=f"unix:{self.socket}", PULSE_RUNTIME_PATH=self.tmp,
                        XDG_RUNTIME_DIR=self.tmp, HOME=self.tmp)
        modules = [f"--load=module-native-protocol-unix socket={self.socket} auth-anonymous=1"]
        if self.sink:
            modules.insert(0, f"--load=module-null-sink sink_name={SINK} rate={RATE} channels=2")
        self.command = [pulseaudio, "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                        "--use-pid-file=no", "--system=no", "--log-target=stderr", *modules]
        self.log = open(os.path.join(self.tmp, "pulseaudio.log"), "w")
        self.start()
        return self

    def start(self):
        """Starts the server and waits until it answers."""
        self.process = subprocess.Popen(self.command, env=self.env, stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + DEADLINE
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise AssertionError("pulseaudio stopped:\n" + self.log_text())
            if subprocess.run([self.pactl, "info"], env=self.env, capture_output=True).returncode == 0:
                return
            time.sleep(0.1)
        raise AssertionError("pulseaudio did not answer:\n" + self.log_text())

    def kill(self):
        """Ends the server at once, as a crash would, and waits for its end."""
        self.process.kill()
        self.process.wait(10)

    def pause(self):
        """Stops the server, as a server that hangs: it answers nothing until resume()."""
        self.process.send_signal(signal.SIGSTOP)

    def resume(self):
        self.process.send_signal(signal.SIGCONT)

    def wait_for_stream(self):
        """Waits until a program's stream plays into the server."""
        def streams():
            done = subprocess.run([self.pactl, "list", "short", "sink-inputs"], env=self.env,
                                  capture_output=True, text=True, timeout=10)
            return done.stdout.strip()
        deadline = time.monotonic() + DEADLINE
        while time.monotonic() < deadline:
            if streams():
                return
            time.sleep(0.05)
        raise AssertionError("no stream came to the sound server")

    def log_text(self):
        self.log.flush()
        with open(self.log.name, encoding="utf-8", errors="replace") as log:
            return log.read()[-4000:]

    def start_recording(self):
        """Records the sink's monitor, 16-bit stereo at 44.1 kHz, into a file."""
        self.recording = os.path.join(self.tmp, f"recording-{time.monotonic_ns()}.raw")
        self.recorder = subprocess.Popen(
            [self.parec, f"--device={SINK}.monitor", "--format=s16le", f"--rate={RATE}", "--channels=2",
             "--latency-msec=10", "--raw", self.recording], env=self.env)
        # parec connects before anything plays: its stream stands among the
        # server's recording streams.
        deadline = time.monotonic() + DEADLINE
        while not subprocess.run([self.pactl, "list", "short", "source-outputs"], env=self.env,
                                 capture_output=True, text=True).stdout.strip():
            if self.recorder.poll() is not None or time.monotonic() > deadline:
                raise AssertionError("parec did not start recording:\n" + self.log_text())
            time.sleep(0.05)

    def stop_recording(self):
        """The samples recorded, left and right in turn."""
        self.recorder.terminate()
        self.recorder.wait(10)
        self.recorder = None
        samples = array.array("h")
        with open(self.recording, "rb") as raw:
            data = raw.read()
        samples.frombytes(data[:len(data) // 4 * 4])
        return samples

    def __exit__(self, *exc):
        if self.recorder and self.recorder.poll() is None:
            self.recorder.kill()
            self.recorder.wait(5)
        if self.process:
            if self.process.poll() is None:
                self.resume()
            end_server(self.process)
        self.log.close()
        shutil.rmtree(self.tmp, ignore_errors=True)
        return False


def mono(samples):
    return [samples[i] + samples[i + 1] for i in range(0, len(samples) - 1, 2)]


def sounding(samples, threshold=300):
    """The first and last frame whose sound stands above the threshold."""
    frames = [i for i in range(0, len(samples) - 1, 2)
              if abs(samples[i]) > threshold or abs(samples[i + 1]) > threshold]
    return (frames[0] // 2, frames[-1] // 2) if frames else None


def pitch_track(samples, start, end, window=0.1):
    """(seconds from start, Hz) for each window between two frames, the pitch
    from the upward zero crossings of the left and right together."""
    signal = mono(samples)[start:end]
    size = int(window * RATE)
    track = []
    for first in range(0, len(signal) - size, size):
        part = signal[first:first + size]
        crossings = [i for i in range(1, len(part)) if part[i - 1] < 0 <= part[i]]
        if len(crossings) >= 2:
            hertz = (len(crossings) - 1) * RATE / (crossings[-1] - crossings[0])
            track.append(((first + size / 2) / RATE, hertz))
    return track


def loudness(samples, start, end):
    """The root mean square of the left and of the right between two frames."""
    left = samples[2 * start:2 * end:2]
    right = samples[2 * start + 1:2 * end:2]
    rms = lambda part: math.sqrt(sum(v * v for v in part) / max(1, len(part)))
    return rms(left), rms(right)


if __name__ == "__main__":
    # A second of 440 Hz through paplay, recorded and measured.
    with SoundServer() as server:
        tone = array.array("h", (int(8000 * math.sin(2 * math.pi * 440 * i / RATE)) for i in range(RATE)
                                 for _ in range(2)))
        path = os.path.join(server.tmp, "tone.raw")
        with open(path, "wb") as raw:
            tone.tofile(raw)
        server.start_recording()
        subprocess.run([_tool("pacat"), "--format=s16le", f"--rate={RATE}", "--channels=2", "--raw",
                        f"--device={SINK}", path], env=server.env, check=True, timeout=30)
        time.sleep(0.5)
        samples = server.stop_recording()
        span = sounding(samples)
        print("recorded", len(samples) // 2, "frames; sounding", span)
        print("pitch", pitch_track(samples, *span)[:3])
