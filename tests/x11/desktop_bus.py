"""A desktop's buses for a real X display: a session bus of its own and the
accessibility bus on it, switched on as a desktop does for a screen reader,
and Orca itself with its debug log, whose spoken lines are what a blind user
hears. Needs dbus-daemon, at-spi2-core and orca."""

import os
import re
import shutil
import signal
import subprocess
import time

from xsession import XSession

ORCA_SPOKEN = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'\s*\{")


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
        self.x.wait_for(lambda: self.set_enabled(), "the accessibility bus", seconds=20)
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
    """Orca speaking into its debug log; spoken() reads it once Orca stops,
    since Orca writes the log in blocks."""

    def __init__(self, x):
        self.x = x
        self.log = os.path.join(x.tmp, "orca.log")

    def __enter__(self):
        if not shutil.which("orca"):
            raise RuntimeError("orca is not installed")
        # Orca's own words, the names of roles and states, in English whatever
        # the machine's language, so that the tests know them.
        env = {name: value for name, value in self.x.env.items() if not name.startswith(("LANG", "LC_"))}
        env["LANG"] = "C.UTF-8"
        self.process = subprocess.Popen(["orca", "--replace", f"--debug-file={self.log}"], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        import pyatspi  # the bus is known only now
        self.x.wait_for(lambda: any(app is not None and app.name == "orca"
                                    for app in pyatspi.Registry.getDesktop(0)), "Orca", seconds=30)
        # Orca says it is on before it listens to anything else.
        time.sleep(1.0)
        return self

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(5)

    def __exit__(self, *exc):
        self.stop()

    def spoken(self):
        """Every line Orca spoke: (seconds since midnight, text)."""
        lines = []
        with open(self.log, encoding="utf-8", errors="replace") as log:
            for line in log:
                match = ORCA_SPOKEN.match(line)
                if match:
                    hours, minutes, seconds, text = match.groups()
                    lines.append((int(hours) * 3600 + int(minutes) * 60 + float(seconds), text))
        return lines


def close(x, window):
    """Closes a window as its close button does, through the window manager. A
    key pressed to close it would go to the screen reader first, and Qt's
    bridge, gone before the answer came, would lose its copy of the key."""
    x.run("wmctrl", "-i", "-c", hex(window))


def seconds_since_midnight():
    """The clock as Orca's log writes it."""
    now = time.time()
    local = time.localtime(now)
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + now % 1


__all__ = ["DesktopBus", "Orca", "XSession", "close", "seconds_since_midnight"]
