"""The player's set-up is enough on a fresh Debian 12 machine: in a new Debian 12 tree made by
debootstrap, `scripts/play` installs its packages, builds the book and starts it; the book's
window appears, its first page shows, and Ctrl+X and Yes end it with status 0. Prints how many
packages the set-up installed, how much it downloaded and how long each step took.

It downloads some 200 MB and builds the program, a few minutes on two cores, so it is run by
hand, not by ctest. It needs root (debootstrap, chroot, a mount namespace), debootstrap, and
Xvfb, matchbox, xdotool, xwd and ImageMagick on this machine: the book in the tree draws on an
X server of this machine, as on the desktop of the family's computer. No service starts in the
tree, and the tree goes away at the end (unless --keep).

    player_setup_e2e.py [--revision REV] [--keep] [SOURCE_DIR]

The sources are this checkout's files as they are (tracked and new ones, not the ignored
builds), or those of the commit REV. What scripts/play printed, each line with its second,
goes to $CB_SHOTS/player-setup-play.log (/tmp by default)."""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from book_e2e import (SKIP, Checks, XServer, leave_by_yes, stop_processes, wait_for,
                      screenshot, wait_for_main_screen, xdotool)

HERE = os.path.dirname(os.path.abspath(__file__))
SUITE = "bookworm"
SOURCE_IN_TREE = "/root/colouring-book"
# Installing and building on two cores takes a few minutes; an hour means it is stuck.
SETUP_BOUND = 3600


def skip(why):
    print(why + ": skipped")
    sys.exit(SKIP)


def machine_mirror():
    """The Debian mirror this machine's apt uses, from its one-line or deb822 sources."""
    files = glob.glob("/etc/apt/sources.list") + glob.glob("/etc/apt/sources.list.d/*.list") + \
        glob.glob("/etc/apt/sources.list.d/*.sources")
    for path in files:
        with open(path) as f:
            for line in f:
                words = line.split()
                if path.endswith(".sources") and words[:1] == ["URIs:"]:
                    uri = words[1]
                elif words[:1] == ["deb"]:
                    uri = next((w for w in words[1:] if "://" in w), "")
                else:
                    continue
                if "security" not in uri:
                    return uri
    return "http://deb.debian.org/debian"


def packages_in(tree):
    out = subprocess.run(["chroot", tree, "dpkg-query", "-W", "-f=${Status}\n"],
                         capture_output=True, text=True).stdout
    return out.count("install ok installed")


def copy_sources(source_dir, revision, dest):
    os.makedirs(dest)
    if revision:
        archive = subprocess.Popen(["git", "-C", source_dir, "archive", revision],
                                   stdout=subprocess.PIPE)
        subprocess.run(["tar", "-x", "-C", dest], stdin=archive.stdout, check=True)
        archive.stdout.close()
        if archive.wait() != 0:
            sys.exit("git archive %s failed" % revision)
        return
    names = subprocess.run(["git", "-C", source_dir, "ls-files", "-z", "--cached", "--others",
                            "--exclude-standard"], capture_output=True, check=True).stdout
    for name in filter(None, names.decode().split("\0")):
        path = os.path.join(source_dir, name)
        if os.path.lexists(path):  # a tracked file someone deleted is not copied
            os.makedirs(os.path.dirname(os.path.join(dest, name)), exist_ok=True)
            shutil.copy2(path, os.path.join(dest, name), follow_symlinks=False)


def processes_in(tree):
    """The processes whose root folder is the tree: what the set-up left running there."""
    found = []
    for root in glob.glob("/proc/[0-9]*/root"):
        try:
            if os.readlink(root) == tree:
                found.append(int(root.split("/")[2]))
        except OSError:
            pass
    return found


def mounts_under(tree):
    with open("/proc/mounts") as f:
        return [line.split()[1] for line in f if line.split()[1].startswith(tree + "/")]


class Output:
    """The lines a process writes, each with the seconds since start, kept and copied to a
    log file as they come."""

    def __init__(self, stream, log_path, start):
        self.lines = []
        self.start = start
        self.log = open(log_path, "w")
        self.thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self.thread.start()

    def _read(self, stream):
        for raw in stream:
            line = raw.decode(errors="replace").rstrip("\n")
            at = time.monotonic() - self.start
            self.lines.append((at, line))
            self.log.write("%7.1f %s\n" % (at, line))
            self.log.flush()

    def first(self, predicate):
        return next((at for at, line in self.lines if predicate(line)), None)


parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
parser.add_argument("source_dir", nargs="?", default=os.path.dirname(os.path.dirname(HERE)))
parser.add_argument("--revision", help="take the sources of this commit")
parser.add_argument("--keep", action="store_true", help="keep the tree and the log")
args = parser.parse_args()

if os.geteuid() != 0:
    skip("debootstrap and chroot need root")
tools = ("debootstrap", "unshare", "chroot", "Xvfb", "matchbox-window-manager", "xdotool",
         "xwd", "git")
if not all(shutil.which(t) for t in tools):
    skip("needs %s" % ", ".join(tools))

c = Checks()
work = tempfile.mkdtemp(prefix="colouring-fresh-", dir="/var/tmp")
tree = os.path.join(work, "debian")
shots = os.environ.get("CB_SHOTS", "/tmp")
log_path = os.path.join(shots, "player-setup-play.log")
xserver = None
play = None
try:
    mirror = machine_mirror()
    t0 = time.monotonic()
    made = subprocess.run(["debootstrap", SUITE, tree, mirror], capture_output=True, text=True)
    if made.returncode != 0:
        sys.exit("debootstrap %s %s failed:\n%s" % (SUITE, mirror, made.stdout[-2000:]))
    print("      a fresh Debian 12 tree from %s in %.0f s" % (mirror, time.monotonic() - t0))
    # The machine's name server; and no service starts inside the tree (there is no init to
    # stop it again), as is usual for a chroot.
    shutil.copy("/etc/resolv.conf", os.path.join(tree, "etc", "resolv.conf"))
    policy = os.path.join(tree, "usr", "sbin", "policy-rc.d")
    with open(policy, "w") as f:
        f.write("#!/bin/sh\nexit 101\n")
    os.chmod(policy, 0o755)
    source = tree + SOURCE_IN_TREE
    copy_sources(args.source_dir, args.revision, source)
    os.makedirs(os.path.join(tree, "tmp", ".X11-unix"), exist_ok=True)
    before = packages_in(tree)
    archives = os.path.join(tree, "var", "cache", "apt", "archives")
    debootstrap_debs = set(glob.glob(os.path.join(archives, "*.deb")))

    # The family's desktop: an X server of this machine, whose socket the tree shares.
    xserver = XServer()
    os.environ["DISPLAY"] = xserver.display
    os.environ.pop("WAYLAND_DISPLAY", None)
    # The mounts live in a namespace of their own and end with it; the command's processes
    # exec one another, so that the PID started here ends up as the book's own.
    inside = ("mount -t proc proc {t}/proc && mount --bind /tmp/.X11-unix {t}/tmp/.X11-unix && "
              "exec chroot {t} /bin/sh -c 'cd {s} && exec nice -n 10 scripts/play'"
              ).format(t=tree, s=SOURCE_IN_TREE)
    env = {"PATH": "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
           "HOME": "/root", "DISPLAY": xserver.display, "LANG": "C.UTF-8"}
    start = time.monotonic()
    play = subprocess.Popen(["unshare", "--mount", "--propagation", "private", "sh", "-c", inside],
                            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT)
    output = Output(play.stdout, log_path, start)

    def book_window():
        if play.poll() is not None:
            return "ended"
        ids = xdotool("search", "--pid", str(play.pid)).split()
        return ids[-1] if ids else None

    window = wait_for(book_window, SETUP_BOUND, 1)
    to_window = time.monotonic() - start
    after = packages_in(tree)
    debs = set(glob.glob(os.path.join(archives, "*.deb"))) - debootstrap_debs
    downloaded = sum(os.path.getsize(d) for d in debs) / 1e6
    configured = output.first(lambda line: line.startswith("-- "))
    c.check(window not in (None, "ended"),
            "scripts/play builds the book and its window appears, %.0f s after the start%s"
            % (to_window, "" if window not in (None, "ended") else
               " (%s; the last lines:\n%s)" % (window or "still building",
                                               "\n".join(l for _, l in output.lines[-30:]))))
    print("      set-up: %d packages installed (%d before, %d after), %.0f MB downloaded, "
          "%.0f s; configure and build %.0f s"
          % (after - before, before, after, downloaded, configured or 0,
             to_window - (configured or 0)))
    if window in (None, "ended"):
        c.finish()

    # Past the intro, the main screen with the first page on the canvas, answering the pointer.
    shown = wait_for_main_screen(play, start + to_window, os.path.join(source, "assets",
                                                                        "PICTURE"), bound=30)
    to_page = time.monotonic() - start
    shot = os.path.join(shots, "player-setup-main-screen.png")
    screenshot(shot)
    c.check(shown is not None, "the first page shows %.1f s after the window appeared (%s)"
            % (to_page - to_window, shot))

    code, _ = leave_by_yes(play, bound=10)
    c.check(code == 0, "Ctrl+X then Yes ends the book with status 0 (%s)" % code)
    left = processes_in(tree)
    c.check(not left, "nothing of the set-up keeps running in the tree %s" % left)
finally:
    if play:
        stop_processes([play])
    for pid in processes_in(tree):
        os.kill(pid, 9)
    if xserver:
        xserver.stop()
    if args.keep:
        print("      kept %s" % tree)
    elif not mounts_under(tree):
        shutil.rmtree(work, ignore_errors=True)
    else:
        print("      left %s in place: something is still mounted there %s"
              % (work, mounts_under(tree)))
c.finish()
