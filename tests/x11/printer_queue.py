"""Printers of the tests' own: a private CUPS scheduler in a temporary folder,
listening on a Unix socket there alone, with either one cups-pdf queue whose
pages come out as PDF files in a folder of the test's, or no queue at all.
Programs see it through CUPS_SERVER and CUPS_SERVERROOT in env, which libcups,
and so Qt's print dialog, honour; a system scheduler, if one runs, is neither
asked nor touched.

Needs root: cupsd runs the cups-pdf backend as root only, and cups-pdf refuses
to run otherwise. It reads its settings from /etc/cups alone, so a queue writes
a file there for the time it lives. Needs cups (cupsd, lpadmin, lpstat and lp),
printer-driver-cups-pdf, Ghostscript and poppler's pdftocairo; without them,
or without root, the tests that use these skip.

    /usr/bin/python3 tests/x11/printer_queue.py    prints a page through one"""

import glob
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from xsession import DEADLINE, end_server

CUPS_PDF_BACKEND = "/usr/lib/cups/backend/cups-pdf"
CUPS_PDF_PPD = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"
# cups-pdf is built to look for its settings in this folder, whatever
# scheduler runs it.
CUPS_PDF_SETTINGS = "/etc/cups"
# cupsd and lpadmin live in sbin, which is not on every user's PATH.
TOOL_PATH = os.pathsep.join([os.environ.get("PATH", ""), "/usr/sbin", "/sbin"])


def _tool(name):
    path = shutil.which(name, path=TOOL_PATH)
    if not path:
        raise unittest.SkipTest(f"{name} is not installed (scripts/setup.sh test installs cups)")
    return path


def _tail(path, lines=40):
    """The log's last lines, without the scheduler's talk with its clients,
    which are mostly the tests' own questions while they wait."""
    noise = ("[Client ", "cupsdSetBusyState", "Report: ")
    try:
        with open(path, encoding="utf-8", errors="replace") as log:
            return "".join([line for line in log if not any(word in line for word in noise)][-lines:])
    except OSError as error:
        return f"({error.strerror}: {path})\n"


def _cups_pdf_confined():
    """Whether AppArmor holds the cups-pdf backend to its Debian profile, which
    lets it read no settings but /etc/cups/cups-pdf.conf and write its logs
    only to /var/log/cups, so that a queue of the tests' own cannot work."""
    try:
        with open("/sys/kernel/security/apparmor/profiles", encoding="utf-8") as profiles:
            return any(line.startswith(CUPS_PDF_BACKEND + " (enforce)") for line in profiles)
    except OSError:
        return False


class PrintServer:
    """A private cupsd with no printer at all, as on a machine where none is
    set up: Qt then knows no printer and no default one, and its print dialog
    offers «Печать в файл (PDF)» alone. The scheduler runs in the foreground
    as a child of the test, with every folder it writes in a temporary one,
    and no network: no TCP port, no browsing, no DNS-SD, so that it sees no
    printer of the network either. Programs run with env reach it alone."""

    def __init__(self):
        self.process = None
        self.tmp = None

    def __enter__(self):
        if os.geteuid() != 0:
            raise unittest.SkipTest("the private CUPS scheduler and its cups-pdf backend need root")
        self.cupsd = _tool("cupsd")
        self.lpstat = _tool("lpstat")
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start(self):
        self.tmp = tempfile.mkdtemp(prefix="lineplot-cups-")
        # The filters run as the scheduler's user lp and must reach the spool
        # and temporary folders inside; no one else needs to see what is here.
        os.chmod(self.tmp, 0o711)
        self.server_root = self._folder("etc")
        self.logs = self._folder("log")
        self.socket = os.path.join(self.tmp, "cups.sock")
        self.error_log = os.path.join(self.logs, "error_log")
        files_conf = os.path.join(self.server_root, "cups-files.conf")
        with open(files_conf, "w", encoding="utf-8") as conf:
            conf.write(f"ServerRoot {self.server_root}\n"
                       f"RequestRoot {self._folder('spool')}\n"
                       f"TempDir {self._folder('spool/tmp')}\n"
                       f"CacheDir {self._folder('cache')}\n"
                       f"StateDir {self._folder('run')}\n"
                       f"ErrorLog {self.error_log}\n"
                       f"AccessLog {os.path.join(self.logs, 'access_log')}\n"
                       f"PageLog {os.path.join(self.logs, 'page_log')}\n"
                       f"Printcap {os.path.join(self.tmp, 'printcap')}\n"
                       "LogFileGroup root\n"
                       "SystemGroup root\n"
                       "User lp\n"
                       "Group lp\n")
        cupsd_conf = os.path.join(self.server_root, "cupsd.conf")
        with open(cupsd_conf, "w", encoding="utf-8") as conf:
            conf.write(f"Listen {self.socket}\n"
                       "Browsing No\n"
                       "BrowseLocalProtocols none\n"
                       "WebInterface No\n"
                       "LogLevel debug\n"
                       "MaxLogSize 0\n"
                       "DefaultAuthType None\n"
                       # The scheduler lives as long as a test, and only
                       # the test and the program it drives talk to it, so
                       # no request needs a password.
                       "<Policy default>\n"
                       "  JobPrivateAccess all\n"
                       "  JobPrivateValues none\n"
                       "  SubscriptionPrivateAccess all\n"
                       "  SubscriptionPrivateValues none\n"
                       "  <Limit All>\n"
                       "    Order deny,allow\n"
                       "  </Limit>\n"
                       "</Policy>\n")
        # libcups reads a local scheduler's PPD files from its ServerRoot
        # itself, and its client.conf and lpoptions from there too.
        self.env = dict(os.environ, CUPS_SERVER=self.socket, CUPS_SERVERROOT=self.server_root)
        # Either would name a default printer other than the scheduler's own.
        self.env.pop("LPDEST", None)
        self.env.pop("PRINTER", None)
        self.stderr = os.path.join(self.logs, "stderr")
        with open(self.stderr, "w", encoding="utf-8") as stderr:
            self.process = subprocess.Popen([self.cupsd, "-f", "-c", cupsd_conf, "-s", files_conf],
                                            stdout=subprocess.DEVNULL, stderr=stderr)
        deadline = time.monotonic() + DEADLINE
        # lpstat -r ends well either way and says which.
        while self.run(self.lpstat, "-r", check=False).stdout.strip() != "scheduler is running":
            if self.process.poll() is not None:
                raise RuntimeError(f"cupsd stopped at once: {_tail(self.stderr)}\n"
                                   f"its error_log ends:\n{_tail(self.error_log)}")
            if time.monotonic() > deadline:
                raise RuntimeError(f"cupsd did not answer on {self.socket}; its error_log ends:\n"
                                   f"{_tail(self.error_log)}")
            time.sleep(0.05)

    def _folder(self, name):
        path = os.path.join(self.tmp, name)
        os.makedirs(path, mode=0o755, exist_ok=True)
        return path

    def run(self, *args, check=True):
        """A CUPS command run against this scheduler."""
        done = subprocess.run(list(args), env=self.env, capture_output=True, text=True, timeout=30)
        if check and done.returncode != 0:
            raise RuntimeError(f"{' '.join(args)} failed: {done.stderr.strip()}\n"
                               f"cupsd's error_log ends:\n{_tail(self.error_log)}")
        return done

    def __exit__(self, *exc):
        if self.process:
            end_server(self.process)
            self.process = None
        if self.tmp:
            shutil.rmtree(self.tmp, ignore_errors=True)
            self.tmp = None


class PrinterQueue(PrintServer):
    """A private cupsd with one queue, the default one, which turns every job
    into a PDF file in a folder of the test's own, named after the job's
    title, its job number added: TITLE-job_N.pdf, with characters other than
    Latin letters, digits, dots, plus and minus signs made underscores, and
    Cyrillic ones the digits of their bytes. Its paper is A4, whatever the
    machine's locale and /etc/papersize say, since the program's pages are
    laid out for A4.

    The way through PostScript keeps most of the text readable, not all: of
    «График y = 2x + 1, «Печать»» the x, the comma and two Cyrillic letters
    come out as glyphs of no known character. A test reads the words that
    matter off the page's pixels rather than its text."""

    def __init__(self, name="lineplot-test"):
        super().__init__()
        self.name = name
        self.settings = None
        self.returned = set()

    def _start(self):
        self.lpadmin = _tool("lpadmin")
        _tool("gs")
        _tool("pdftocairo")
        for path in (CUPS_PDF_BACKEND, CUPS_PDF_PPD):
            if not os.path.exists(path):
                raise unittest.SkipTest(f"{path} is missing (scripts/setup.sh test installs printer-driver-cups-pdf)")
        if _cups_pdf_confined():
            raise unittest.SkipTest("AppArmor confines the cups-pdf backend to its own folders")
        super()._start()
        self.pdfs = self._folder("pdf")
        # The device's name picks the settings file, unique to this scheduler
        # so that two runs at once, or a run's leftovers, do not mix.
        device = f"{self.name}-{os.path.basename(self.tmp)}"
        settings = os.path.join(CUPS_PDF_SETTINGS, f"cups-pdf-{device}.conf")
        with open(settings, "x", encoding="utf-8") as conf:
            self.settings = settings
            conf.write(f"Out {self.pdfs}\n"
                       # The folder of users that the machine does not know.
                       f"AnonDirName {self.pdfs}\n"
                       f"Spool {self._folder('cups-pdf')}\n"
                       f"GSTmp {self._folder('spool/tmp')}\n"
                       f"Log {self.logs}\n"
                       "Grp lp\n")
        # PageSize rewrites the default of the queue's copy of the PPD, which
        # cups-pdf and Qt read. cups-pdf takes only PostScript, and of the
        # ways from Qt's PDF to it Cairo's alone keeps most of the text
        # readable in the PDF that comes out. The files are named after the
        # job's title rather than a title found in the PostScript, which
        # cups-pdf reads past its end. A failed job is dropped instead of
        # stopping the queue for the jobs after it.
        self.run(self.lpadmin, "-p", self.name, "-E", "-v", f"cups-pdf:/{device}", "-P", CUPS_PDF_PPD,
                 "-o", "PageSize=A4", "-o", "pdftops-renderer-default=pdftocairo", "-o", "TitlePref=1",
                 "-o", "printer-error-policy=abort-job")
        self.run(self.lpadmin, "-d", self.name)
        self.run(_tool("cupsenable"), self.name)
        self.run(_tool("cupsaccept"), self.name)
        paper = self.run(_tool("lpoptions"), "-p", self.name, "-l").stdout
        if "*A4 " not in next((line for line in paper.splitlines() if line.startswith("PageSize/")), ""):
            raise RuntimeError(f"the queue's default paper is not A4: {paper}")
        self.cups_pdf_log = os.path.join(self.logs, f"cups-pdf-{self.name}_log")

    def pending_jobs(self):
        """The queue's jobs not yet done, as lpstat lists them."""
        return self.run(self.lpstat, "-o", self.name).stdout.strip()

    def wait_for_pdf(self, timeout=60.0):
        """The path of the PDF file that the next job made, once the job is
        done and the file whole; each file is given once."""
        deadline = time.monotonic() + timeout
        while True:
            fresh = sorted(set(glob.glob(os.path.join(self.pdfs, "*.pdf"))) - self.returned,
                           key=os.path.getmtime)
            # The backend ends, and so the job, only after Ghostscript has
            # closed the file.
            if fresh and not self.pending_jobs() and self._whole(fresh[0]):
                self.returned.add(fresh[0])
                return fresh[0]
            if time.monotonic() > deadline:
                break
            time.sleep(0.1)
        raise AssertionError(
            f"no PDF came out of the queue {self.name} into {self.pdfs} within {timeout} s\n"
            f"jobs not done: {self.pending_jobs() or 'none'}\n"
            f"jobs done: {self.run(self.lpstat, '-W', 'completed', '-o', self.name).stdout.strip() or 'none'}\n"
            f"the queue: {self.run(self.lpstat, '-p', self.name).stdout.strip()}\n"
            f"cupsd's error_log ends:\n{_tail(self.error_log)}"
            f"cups-pdf's log ends:\n{_tail(self.cups_pdf_log, 15)}")

    @staticmethod
    def _whole(path):
        with open(path, "rb") as pdf:
            pdf.seek(max(0, os.path.getsize(path) - 32))
            return b"%%EOF" in pdf.read()

    def __exit__(self, *exc):
        super().__exit__(*exc)
        if self.settings:
            try:
                os.remove(self.settings)
            except FileNotFoundError:
                pass
            self.settings = None


def _self_check():
    """Prints a page with lp and reads back its paper and text."""
    text = "Lineplot printer check"
    with tempfile.TemporaryDirectory() as scratch:
        page = os.path.join(scratch, "check.ps")
        # The page names no paper, so that it comes out on the queue's.
        with open(page, "w", encoding="ascii") as ps:
            ps.write(f"%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n"
                     f"/Helvetica findfont 24 scalefont setfont 72 700 moveto ({text}) show\n"
                     "72 650 moveto 500 400 lineto stroke showpage\n%%EOF\n")
        with PrinterQueue() as queue:
            started = time.monotonic()
            queue.run(_tool("lp"), "-d", queue.name, page)
            pdf = queue.wait_for_pdf(60)
            seconds = time.monotonic() - started
            info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
            found = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True, check=True).stdout
            size = next(line for line in info.splitlines() if line.startswith("Page size:"))
            print(f"{pdf}: {size.split(':', 1)[1].strip()}, {seconds:.2f} s")
            assert "595 x 842 pts" in size, info
            assert text in found, found
    print("ok")


if __name__ == "__main__":
    _self_check()
