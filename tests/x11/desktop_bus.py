"""A desktop's buses for a real X display: a session bus of its own and the
accessibility bus on it, switched on as a desktop does for a screen reader,
and Orca itself with its debug log, whose spoken lines are what a blind user
hears. Needs dbus-daemon, at-spi2-core and orca."""

import os
import re
import shutil
import signal
import subprocess
import sys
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
        # A desktop's registry of applications runs from the session's start.
        # One started on demand may lose a program that registers while it
        # starts, as Qt 5.15 does, once, as its window shows.
        self.x.wait_for(lambda: self.registry_answers(), "the registry of the accessibility bus")
        return self

    def set_enabled(self):
        done = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                               "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                               "string:IsEnabled", "variant:boolean:true"],
                              env=self.x.env, capture_output=True, timeout=10)
        return done.returncode == 0

    def registry_answers(self):
        address = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                                  "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                                 env=self.x.env, capture_output=True, text=True, timeout=10)
        if address.returncode != 0:
            return False
        done = subprocess.run(["dbus-send", f"--bus={address.stdout.strip()}", "--print-reply",
                               "--dest=org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                               "org.freedesktop.DBus.Properties.Get", "string:org.a11y.atspi.Accessible",
                               "string:ChildCount"],
                              env=self.x.env, capture_output=True, timeout=10)
        return done.returncode == 0

    def __exit__(self, *exc):
        self.daemon.terminate()
        try:
            self.daemon.wait(5)
        except subprocess.TimeoutExpired:
            self.daemon.kill()
        self.daemon.stdout.close()


def _processes_of_its_own():
    """The command that starts a program in a namespace of processes of its
    own, where it sees no other process of the machine; empty where this
    machine does not let the tests make one."""
    alone = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child=SIGTERM"]
    if not shutil.which("unshare") or os.geteuid() != 0:
        return []
    done = subprocess.run([*alone, "true"], capture_output=True, timeout=30)
    return alone if done.returncode == 0 else []


class Orca:
    """Orca speaking into its debug log, read as it speaks. Orca writes its
    log in blocks to a file but line by line to a terminal, so the log is a
    pseudo-terminal that a thread here drains; a test waits for the words it
    needs rather than for a time. The whole log is kept in orca.log too.

    Orca will not start beside another Orca of the same user, and with
    --replace ends it, wherever it runs: it finds them by their process name,
    which Orca sets to «orca». So where it may, it runs among processes of its
    own, where it finds none, and under its interpreter's name, by which no
    other Orca finds it; the tests of other builds and clones on one machine
    keep their own Orca."""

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
        self.alone = _processes_of_its_own()
        # Orca names its process through setproctitle where it can; this one
        # leaves the name as it is.
        unnamed = os.path.join(self.x.tmp, "orca-modules")
        os.makedirs(unnamed, exist_ok=True)
        with open(os.path.join(unnamed, "setproctitle.py"), "w", encoding="utf-8") as module:
            module.write("def setproctitle(title):\n    pass\n")
        env["PYTHONPATH"] = os.pathsep.join(filter(None, (unnamed, env.get("PYTHONPATH"))))
        log = f"--debug-file={os.ttyname(self._orcas_end)}"
        self.process = subprocess.Popen([*self.alone, sys.executable, shutil.which("orca"), "--replace", log],
                                        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        import pyatspi  # the bus is known only now
        self.x.wait_for(lambda: self._check_running() and any(app is not None and app.name == "orca"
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

    def _check_running(self):
        if self.process.poll() is not None:
            raise AssertionError(f"Orca ended with {self.process.returncode}; another Orca of this user"
                                 f"{'' if self.alone else ', on this machine'} may have replaced it")
        return True

    def _orca_itself(self):
        """Orca's process: unshare's child where it has processes of its own,
        since unshare passes no signal on."""
        if not self.alone:
            return self.process.pid
        try:
            with open(f"/proc/{self.process.pid}/task/{self.process.pid}/children", encoding="ascii") as children:
                return int(children.read().split()[0])
        except (OSError, IndexError, ValueError):
            return None

    def stop(self):
        if self.process.poll() is None:
            orca = self._orca_itself()
            if orca is not None:
                os.kill(orca, signal.SIGTERM)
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
            self._check_running()
            if time.monotonic() > deadline:
                raise AssertionError(f"at «{what}» Orca did not say «{missing[0]}» within {seconds:.0f} s: {heard}")
            time.sleep(0.05)


def close(x, window):
    """Closes a window as its close button does, through the window manager. A
    key pressed to close it would go to the screen reader first, and Qt's
    bridge, gone before the answer came, would lose its copy of the key."""
    x.run("wmctrl", "-i", "-c", hex(window))


__all__ = ["DesktopBus", "Orca", "XSession", "close"]
