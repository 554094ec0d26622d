"""A desktop's buses for a real X display: a session bus of its own and the
accessibility bus on it, switched on as a desktop does for a screen reader,
and Orca itself with its debug log, whose spoken lines are what a blind user
hears. Needs dbus-daemon, at-spi2-core and orca."""

import os
import re
import shutil
import signal
import subprocess
import threading
import time
import tty

from xsession import DEADLINE, XSession

ORCA_SPOKEN = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '(.*)'\s*\{")


class DesktopBus:
    """A session bus for an XSession's programs, with accessibility on."""

    def __init__(self, x):
        self.x = x

    def __enter__(self):
        for tool in ("dbus-daemon", "dbus-send", "wmctrl"):
            if not shutil.which(tool):
                raise RuntimeError(f"{tool} is not installed")
        self.daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                       env=self.x.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                       text=True)
        address = self.daemon.stdout.readline().strip()
        if not address:
            raise RuntimeError("dbus-daemon did not start")
        self.x.env["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ["DISPLAY"] = self.x.env["DISPLAY"]
        # Starts the accessibility bus, which the session bus launches on
        # demand, and asks every toolkit to talk to it, as a desktop does.
        self.x.wait_for(lambda: self.set_enabled(), "the accessibility bus")
        return self

    def set_enabled(self):
        done = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                               "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                               "string:IsEnabled", "variant:boolean:true"],
                              env=self.x.env, capture_output=True, timeout=10)
        return done.returncode == 0

    def __exit__(self, *exc):
        self.daemon.terminate()
        try:
            self.daemon.wait(5)
        except subprocess.TimeoutExpired:
            self.daemon.kill()
        self.daemon.stdout.close()


class Orca:
    """Orca speaking into its debug log, read as it speaks. Orca writes its
    log in blocks to a file but line by line to a terminal, so the log is a
    pseudo-terminal that a thread here drains; a test waits for the words it
    needs rather than for a time. The whole log is kept in orca.log too."""

    def __init__(self, x):
        self.x = x
        self.log = os.path.join(x.tmp, "orca.log")
        self._spoken = []
        self._lock = threading.Lock()

    def __enter__(self):
        if not shutil.which("orca"):
            raise RuntimeError("orca is not installed")
        self._terminal, self._orcas_end = os.openpty()
        tty.setraw(self._orcas_end)  # the lines as Orca writes them, without carriage returns
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        # Orca's own words, the names of roles and states, in English whatever
        # the machine's language, so that the tests know them.
        env = {name: value for name, value in self.x.env.items() if not name.startswith(("LANG", "LC_"))}
        env["LANG"] = "C.UTF-8"
        self.process = subprocess.Popen(["orca", "--replace", f"--debug-file={os.ttyname(self._orcas_end)}"],
                                        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        import pyatspi  # the bus is known only now
        self.x.wait_for(lambda: any(app is not None and app.name == "orca"
                                    for app in pyatspi.Registry.getDesktop(0)), "Orca")
        # Orca says it is on before it listens to anything else.
        self.wait_to_hear(["Screen reader on"], what="Orca's start")
        return self

    def _read(self):
        with open(self.log, "wb") as log:
            pending = b""
            while True:
                try:
                    block = os.read(self._terminal, 65536)
                except OSError:  # the terminal hung up: Orca, and this end, have closed it
                    block = b""
                if not block:
                    break
                log.write(block)
                lines = (pending + block).split(b"\n")
                pending = lines.pop()
                self._take(lines)
            self._take([pending])
        os.close(self._terminal)

    def _take(self, lines):
        for line in lines:
            match = ORCA_SPOKEN.match(line.decode("utf-8", errors="replace"))
            if match:
                with self._lock:
                    self._spoken.append(match.group(1))

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(5)
        if self._orcas_end is not None:
            os.close(self._orcas_end)
            self._orcas_end = None
        self._reader.join(10)

    def __exit__(self, *exc):
        self.stop()

    def spoken(self, since=0):
        """The lines Orca has spoken so far, from its since-th on."""
        with self._lock:
            return self._spoken[since:]

    def wait_to_hear(self, texts, since=0, what="", seconds=DEADLINE):
        """Waits until Orca has spoken each of texts, within some line spoken
        since its since-th one; fails with what it did say when it has not
        within seconds."""
        deadline = time.monotonic() + seconds
        while True:
            heard = self.spoken(since)
            missing = [text for text in texts if not any(text in line for line in heard)]
            if not missing:
                return heard
            if time.monotonic() > deadline:
                raise AssertionError(f"at «{what}» Orca did not say «{missing[0]}» within {seconds:.0f} s: {heard}")
            time.sleep(0.05)


def close(x, window):
    """Closes a window as its close button does, through the window manager. A
    key pressed to close it would go to the screen reader first, and Qt's
    bridge, gone before the answer came, would lose its copy of the key."""
    x.run("wmctrl", "-i", "-c", hex(window))


__all__ = ["DesktopBus", "Orca", "XSession", "close"]
