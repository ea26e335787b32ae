"""The Windows installer as a family runs it, under Wine in a fresh prefix of the test's own on
an X server of its own, both ways it installs:
- silently (/S) as it comes: Wine runs every program elevated, so it installs for all users,
  into Program Files, with the Start-menu entry of all users and Add/Remove Programs' entry of
  the machine;
- silently with /CURRENTUSER: for the user alone, into %LOCALAPPDATA%\\Programs, with the
  user's own Start-menu entry and Add/Remove Programs entry.
Each time the installed folder holds exactly the tree of the zip (name for name, size for size)
and the uninstaller; the Start-menu entry "Colouring Book" points at the installed program; the
Add/Remove Programs entry names the book, its version, its folder and its uninstaller. The
program starts from the installed folder and shows its main screen with the installed first
page; Ctrl+X shows the exit dialog and Yes ends it with status 0. The uninstaller (/S, from
that entry) removes the folder, the entry and the shortcut, and leaves the user's scratch copy
in %LOCALAPPDATA%\\colouring-book\\ as it was (the uninstaller's exit code is not checked: it
hands over to a copy of itself and returns at once).

    windows_installer_e2e.py SETUP_EXE ZIP      (scripts/windows makes both)"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

from book_e2e import (CANVAS, CANVAS_SIZE, SKIP, Checks, Picture, XServer, leave_by_yes,
                      screenshot, shows, wait_for, wait_for_main_screen)

WINE = "/usr/lib/wine/wine64"
NAME = "Colouring Book"
KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\colouring-book"
SHOTS = os.environ.get("CB_SHOTS", "/tmp")


def skip(why):
    print(why + ": skipped")
    sys.exit(SKIP)


if len(sys.argv) != 3:
    sys.exit(__doc__)
setup, zip_path = (os.path.abspath(p) for p in sys.argv[1:])
for tool in ("xdotool", "Xvfb", "matchbox-window-manager", "wineserver"):
    if not shutil.which(tool):
        skip("no " + tool)
if not os.access(WINE, os.X_OK):
    skip("no Wine (" + WINE + ")")
version = re.fullmatch(r"colouring-book-(.+)-setup\.exe", os.path.basename(setup)).group(1)
user = os.environ.get("USER") or subprocess.run(["id", "-un"], capture_output=True,
                                               text=True).stdout.strip()

c = Checks()
timings = []


def timed(what, started):
    timings.append((what, time.monotonic() - started))


def zip_tree():
    """{relative path: size} of the files in the zip's one folder, and that folder's name."""
    with zipfile.ZipFile(zip_path) as z:
        names = [i for i in z.infolist() if not i.is_dir()]
        top = {i.filename.split("/", 1)[0] for i in z.infolist()}
        return {i.filename.split("/", 1)[1]: i.file_size for i in names}, top


def folder_tree(folder):
    found = {}
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            found[os.path.relpath(path, folder)] = os.path.getsize(path)
    return found


work = tempfile.mkdtemp(prefix="colouring-windows-")
prefix = os.path.join(work, "prefix")
drive_c = os.path.join(prefix, "drive_c")
x = None
program = None
try:
    x = XServer()
    os.environ["DISPLAY"] = x.display
    # No Mono and no Gecko: a fresh prefix would offer to download them.
    env = dict(x.env, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")

    def wine(*args, seconds=120):
        return subprocess.run([WINE, *args], env=env, cwd=work, capture_output=True, text=True,
                              timeout=seconds)

    def linux_path(windows_path):
        assert windows_path[:3].upper() == "C:\\", windows_path
        return os.path.join(drive_c, *windows_path[3:].split("\\"))

    def registry(root):
        """The values of the book's Add/Remove Programs entry under HKLM or HKCU, or {}."""
        out = wine("reg", "query", root + "\\" + KEY).stdout
        return {m.group(1): m.group(3).strip()
                for m in re.finditer(r"^\s+(\S+)\s+(REG_\w+)\s+(.*)$", out, re.M)}

    started = time.monotonic()
    wine("wineboot", "--init", seconds=180)
    timed("a fresh Wine prefix", started)
    c.check(os.path.isdir(drive_c), "Wine made a fresh prefix")

    tree, tops = zip_tree()
    c.check(tops == {"colouring-book-" + version} and "colouring-book.exe" in tree,
            "the zip holds one folder, colouring-book-%s, with the program (%s)"
            % (version, sorted(tops)))
    local = "C:\\users\\%s\\AppData\\Local" % user
    start_menus = {
        "HKLM": "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs",
        "HKCU": "C:\\users\\%s\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs" % user,
    }
    # (how, the installer's options, the folder it installs to, the registry root it uses)
    modes = [("for all users", [], "C:\\Program Files\\" + NAME, "HKLM"),
             ("for the user alone", ["/CURRENTUSER"], local + "\\Programs\\" + NAME, "HKCU")]
    for how, options, folder, root in modes:
        print("-- installed " + how)
        installed = linux_path(folder)
        other_root = "HKCU" if root == "HKLM" else "HKLM"
        started = time.monotonic()
        result = wine(setup, "/S", *options)
        timed("installing " + how, started)
        c.check(result.returncode == 0, "the installer ends with status 0 (%s)" % result.returncode)

        found = folder_tree(installed) if os.path.isdir(installed) else {}
        extra = sorted(set(found) - set(tree) - {"uninstall.exe"})
        missing = sorted(p for p in tree if found.get(p) != tree[p])
        c.check(found and not extra and not missing and "uninstall.exe" in found,
                "%s holds the zip's %d files and the uninstaller, nothing else (missing or "
                "different: %s; extra: %s)" % (folder, len(tree), missing[:5], extra[:5]))
        c.check(os.path.isdir(os.path.join(installed, "MY_PICTURE")),
                "the installed folder has MY_PICTURE for the print's scratch copy")

        shortcut = linux_path(start_menus[root] + "\\" + NAME + ".lnk")
        target = (folder + "\\colouring-book.exe").encode("utf-16-le")
        with open(shortcut, "rb") if os.path.isfile(shortcut) else open(os.devnull, "rb") as f:
            link = f.read()
        c.check(target in link or target.decode("utf-16-le").encode() in link,
                "the Start-menu entry %s.lnk points at the installed program" % NAME)
        entry = registry(root)
        c.check(entry.get("DisplayName") == NAME and entry.get("DisplayVersion") == version
                and entry.get("InstallLocation") == folder
                and entry.get("UninstallString", "").startswith(
                    '"%s\\uninstall.exe"' % folder)
                and "/S" in entry.get("QuietUninstallString", ""),
                "Add/Remove Programs of %s lists %s %s in %s with its uninstaller (%s)"
                % (root, NAME, version, folder, entry))
        c.check(not registry(other_root), "%s has no entry of the book" % other_root)

        # The book from the installed folder: its intro, then its main screen; the way out.
        started = time.monotonic()
        program = subprocess.Popen([WINE, folder + "\\colouring-book.exe"], env=env, cwd=work,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        pictures = os.path.join(installed, "PICTURE")
        took = wait_for_main_screen(program, started, pictures, bound=40)
        shot = screenshot(os.path.join(SHOTS, "windows-installed.png"))
        first_page = Picture.load(os.path.join(pictures, "01.GIF"))
        diff = shot.region_difference(first_page, *CANVAS, *CANVAS_SIZE)
        c.check(took is not None and program.poll() is None and diff < 4,
                "the installed book runs and shows its first page on the canvas, answering the "
                "pointer %s (mean difference %.2f, %s)"
                % ("after %.1f s" % took if took is not None else "never", diff,
                   "running" if program.poll() is None else "ended with %s" % program.returncode))

        def exit_dialog(shot):
            screenshot(os.path.join(SHOTS, "windows-exit-dialog.png"))
            ok, diff = shows(shot, os.path.join(pictures, "YES1.JPG"), 368, 409)
            c.check(ok, "Ctrl+X shows the exit dialog with Yes (%.2f)" % diff)
            dialog_seen.append(program.poll() is None)

        dialog_seen = []
        code, _ = leave_by_yes(program, bound=15, dialog=exit_dialog)
        running = dialog_seen == [True]
        c.check(running and code == 0, "the book runs until Yes ends it with status 0 (%s)"
                % (code if running else "it had ended before"))
        timed("the book's run " + how, started)
        if code == "still running":
            program.kill()
            program.wait(10)
        program = None

        # The user's scratch copy, as the book keeps it where it may not write into its folder.
        scratch = linux_path(local + "\\colouring-book\\MY_PICTURE\\01.GIF")
        os.makedirs(os.path.dirname(scratch), exist_ok=True)
        with open(scratch, "wb") as f:
            f.write(b"GIF89a the child's page")

        started = time.monotonic()
        quiet = entry.get("QuietUninstallString", '"%s\\uninstall.exe" /S' % folder)
        uninstaller, _, arguments = quiet.partition('" ')
        wine(uninstaller.strip('"'), *arguments.split())
        gone = wait_for(lambda: not os.path.exists(installed), 60, 0.2)
        timed("uninstalling " + how, started)
        left = sorted(folder_tree(installed)) if os.path.exists(installed) else []
        c.check(gone, "the uninstaller removes %s (left: %s)" % (folder, left[:5]))
        c.check(not os.path.exists(shortcut), "the uninstaller removes the Start-menu entry")
        c.check(not registry(root), "the uninstaller removes the Add/Remove Programs entry")
        with open(scratch, "rb") as f:
            kept = f.read() == b"GIF89a the child's page"
        c.check(kept, "the user's scratch copy in %LOCALAPPDATA%\\colouring-book stays")
        shutil.rmtree(os.path.dirname(os.path.dirname(scratch)))
finally:
    if program and program.poll() is None:
        program.kill()
        program.wait(10)
    if os.path.isdir(prefix):
        subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=prefix),
                       capture_output=True, timeout=60)
    if x:
        x.stop()
    shutil.rmtree(work, ignore_errors=True)

for what, seconds in timings:
    print("%-40s %6.1f s" % (what, seconds))
c.finish()
