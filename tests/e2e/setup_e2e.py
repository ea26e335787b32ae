"""The parents' set-up command, colouring-book-setup, on an account the test creates: it lets
the book keep the keyboard in GNOME's permission store (over the Deny a child's Escape leaves
there) and empties mutter's Super+Esc and Ctrl+Alt+F1..F12 keys, each read back as the account
reads them, whether root runs it for the account or the account for itself, with its session
running or not (in a running session the live services see the change at once); --undo takes
it all back to GNOME's defaults. Every file it writes in the home belongs to the account, and a
link the account planted there into a root-owned folder does not make root write into that
folder. --kiosk makes the book's session the account's choice on the login screen, in the
AccountsService file (and through AccountsService's daemon, when it is installed, on a system
bus of the test's own), keeping the file's other lines, and --undo takes it back. Where GNOME
is not installed it changes nothing of GNOME's and says so. A wrong or missing account, a
system account, root, an unknown option, --kiosk by the account itself or without the session
installed: an error that changes nothing.

It adds a user and writes that user's file in /var/lib/AccountsService/users, removing both
afterwards, so it runs only as root, and only where GNOME's keys (mutter's schema) and the
desktop portal's permission store are installed.

    setup_e2e.py [BOOK_DIR]   (the book is not needed: the command is taken from the sources)"""

import hashlib
import os
import pwd
import shutil
import stat
import subprocess
import sys
import tempfile
import time

from book_e2e import SKIP, Checks, as_user, stop_processes, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.dirname(os.path.dirname(HERE))
COMMAND = os.path.join(SOURCES, "packaging", "colouring-book-setup")
SESSION_FILE = os.path.join(SOURCES, "packaging", "colouring-book-session.desktop")
SCHEMA = "org.gnome.mutter.wayland.keybindings"
KEYS = ["restore-shortcuts"] + ["switch-to-session-%d" % n for n in range(1, 13)]
APP_ID = "colouring-book.desktop"
STORE = ["gdbus", "call", "--session", "--timeout", "20",
         "--dest", "org.freedesktop.impl.portal.PermissionStore",
         "--object-path", "/org/freedesktop/impl/portal/PermissionStore", "--method"]
STORE_METHOD = "org.freedesktop.impl.portal.PermissionStore."
ACCOUNTS_USERS = "/var/lib/AccountsService/users"
ACCOUNTS_DAEMON = "/usr/libexec/accounts-daemon"
POLKITD = "/usr/lib/polkit-1/polkitd"


def skip(why):
    print(why + ": skipped")
    sys.exit(SKIP)


def run(command, timeout=60, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=timeout, **kwargs)


def gnome_installed():
    return shutil.which("gsettings") and run(
        ["gsettings", "list-keys", SCHEMA], env=dict(os.environ, GSETTINGS_BACKEND="memory")
    ).returncode == 0


if os.geteuid() != 0:
    skip("adding a user and writing the login screen's files need root")
if not gnome_installed():
    skip("no GNOME keys (mutter's schema %s) to set" % SCHEMA)
for tool in ("dbus-run-session", "dbus-daemon", "gdbus", "setpriv", "useradd"):
    if not shutil.which(tool):
        skip("no %s" % tool)
if not os.path.exists("/usr/libexec/xdg-permission-store"):
    skip("no permission store of the desktop portal (xdg-desktop-portal)")

# GNOME's own defaults of the keys, as the command must leave them after --undo.
DEFAULTS = {key: run(["gsettings", "get", SCHEMA, key],
                     env=dict(os.environ, GSETTINGS_BACKEND="memory")).stdout.strip()
            for key in KEYS}
EMPTIED = {key: "@as []" for key in KEYS}

c = Checks()
work = tempfile.mkdtemp(prefix="colouring-setup-e2e-")
os.chmod(work, 0o755)  # the account reads the data folder and reaches the system bus in here
name = "cbsetup%d" % os.getpid()
account = None
services = []  # buses and daemons of the test's own, each ended by its PID
made_dirs = []  # folders of the machine's that the test had to make, removed at the end
accounts_file = os.path.join(ACCOUNTS_USERS, name)

# Where the desktop's data lie: the book's session, as the package installs it, in a folder
# of the test's own in front of the machine's; without the machine's, GNOME is absent.
data = os.path.join(work, "data")
os.makedirs(os.path.join(data, "wayland-sessions"))
shutil.copy(SESSION_FILE, os.path.join(data, "wayland-sessions", "colouring-book.desktop"))
os.chmod(os.path.join(data, "wayland-sessions", "colouring-book.desktop"), 0o644)
WITH_GNOME = data + ":/usr/local/share:/usr/share"
WITHOUT_GNOME = data


def start_service(command, log, **kwargs):
    proc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=open(log, "w"), **kwargs)
    services.append(proc)
    return proc



def login():
    """The environment of a process of the account's, as a login gives it."""
    return {"HOME": account.pw_dir, "USER": name, "LOGNAME": name, "PATH": "/usr/bin:/bin",
            "XDG_DATA_DIRS": WITH_GNOME}


def as_account(command, bus=None, env=None):
    """Runs command as the account on its session bus bus (the address, in the account's
    runtime folder), or on a private bus of its own that ends with it."""
    environment = dict(login(), **(env or {}))
    if bus:
        environment.update(DBUS_SESSION_BUS_ADDRESS=bus,
                           XDG_RUNTIME_DIR="/run/user/%d" % account.pw_uid)
        return run(as_user(name) + command, env=environment, cwd="/")
    runtime = tempfile.mkdtemp(prefix="runtime-", dir=work)
    os.chown(runtime, account.pw_uid, account.pw_gid)
    environment["XDG_RUNTIME_DIR"] = runtime
    try:
        return run(as_user(name) + ["dbus-run-session", "--"] + command, env=environment,
                   cwd="/")
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


READ_STATE = ("%s; for k in %s; do printf '%%s=' $k; gsettings get %s $k; done"
              % (" ".join(STORE + [STORE_METHOD + "GetPermission", "gnome",
                                   "shortcuts-inhibitor", APP_ID]),
                 " ".join(KEYS), SCHEMA))


def state(bus=None):
    """What the account's GNOME says: the book's entry in the permission store (GRANTED,
    DENIED or none) and the keys' values."""
    out = as_account(["bash", "-c", READ_STATE], bus).stdout.splitlines()
    permission = out[0] if out else ""
    permission = ("GRANTED" if "GRANTED" in permission else "DENIED" if "DENIED" in permission
                  else "none")
    keys = dict(line.split("=", 1) for line in out[1:] if "=" in line)
    return permission, keys


def deny(bus=None):
    """The answer a child's Escape gives gnome-shell's question."""
    as_account(STORE + [STORE_METHOD + "SetPermission", "gnome", "true", "shortcuts-inhibitor",
                        APP_ID, "['DENIED']"], bus)


def home_files():
    """Every file, folder and link in the account's home: its owner and what it holds."""
    found = {}
    for top, dirs, files in os.walk(account.pw_dir):
        for entry in dirs + files:
            path = os.path.join(top, entry)
            info = os.lstat(path)
            if stat.S_ISLNK(info.st_mode):
                what = "-> " + os.readlink(path)
            elif stat.S_ISREG(info.st_mode):
                with open(path, "rb") as f:
                    what = hashlib.sha1(f.read()).hexdigest()
            else:
                what = "folder"
            found[os.path.relpath(path, account.pw_dir)] = (info.st_uid, what)
    return found


def root_owned_in_home():
    return sorted(p for p, (uid, _) in home_files().items() if uid != account.pw_uid)


def read_file(path):
    try:
        with open(path) as f:
            return f.read()
    except FileNotFoundError:
        return None


def file_sessions():
    """Session and XSession in the [User] group of the account's AccountsService file."""
    found, group = {"Session": "", "XSession": ""}, None
    for line in (read_file(accounts_file) or "").splitlines():
        line = line.strip()
        if line.startswith("["):
            group = line
        elif group == "[User]" and "=" in line:
            key, value = line.split("=", 1)
            if key.strip() in found:
                found[key.strip()] = value.strip()
    return found["Session"], found["XSession"]


def setup(*args, who="root", env=None):
    """Runs the command as root or as the account; returns (result, seconds)."""
    if who == "root":
        environment = dict({"PATH": "/usr/sbin:/usr/bin:/sbin:/bin",
                            "XDG_DATA_DIRS": WITH_GNOME}, **(env or {}))
        command = [COMMAND, *args]
    else:
        environment = dict(login(), **(env or {}))
        command = as_user(name) + [COMMAND, *args]
    t0 = time.monotonic()
    result = run(command, env=environment, cwd="/")
    return result, time.monotonic() - t0


def describe(found):
    """A short form of what state() found."""
    permission, keys = found
    return "%s, keys %s" % (permission, "all []" if keys == EMPTIED else
                            "GNOME's defaults" if keys == DEFAULTS else keys)


def said(result):
    """What the command said, in short: the number of lines of a clean run, else its words."""
    if result.returncode == 0 and not result.stderr.strip():
        return "%d lines" % len(result.stdout.splitlines())
    return (result.stdout + result.stderr).strip().replace("\n", " | ")[:400]


def start_session_bus():
    """The account's session bus where logind would put it, as while the account is logged
    in: its address."""
    runtime = "/run/user/%d" % account.pw_uid
    if not os.path.isdir("/run/user"):
        os.makedirs("/run/user", 0o755)
        made_dirs.append("/run/user")
    os.mkdir(runtime, 0o700)
    os.chown(runtime, account.pw_uid, account.pw_gid)
    made_dirs.insert(0, runtime)
    address = "unix:path=%s/bus" % runtime
    start_service(as_user(name) + ["dbus-daemon", "--session", "--nofork",
                                   "--address=" + address],
                  os.path.join(work, "session-bus.log"),
                  env=dict(login(), XDG_RUNTIME_DIR=runtime), cwd="/")
    wait_for(lambda: os.path.exists(runtime + "/bus"), 10)
    return address


def start_accounts_daemon():
    """A system bus of the test's own with polkit and AccountsService's daemon on it, as a
    login screen has them: its address, or None where the daemon is not installed."""
    if not (os.path.exists(ACCOUNTS_DAEMON) and os.path.exists(POLKITD)):
        return None
    socket = os.path.join(work, "system_bus_socket")
    config = os.path.join(work, "system-bus.conf")
    with open(config, "w") as f:
        f.write("""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <auth>EXTERNAL</auth>
  <listen>unix:path=%s</listen>
  <policy context="default">
    <allow user="*"/>
    <deny own="*"/>
    <deny send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_requested_reply="true" send_type="method_return"/>
    <allow send_requested_reply="true" send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
    <allow receive_type="signal"/>
    <allow send_destination="org.freedesktop.DBus" send_interface="org.freedesktop.DBus"/>
    <allow send_destination="org.freedesktop.DBus"
           send_interface="org.freedesktop.DBus.Properties"/>
  </policy>
  <includedir>/usr/share/dbus-1/system.d</includedir>
</busconfig>
""" % socket)
    address = "unix:path=" + socket
    env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=address)
    start_service(["dbus-daemon", "--config-file=" + config, "--nofork"],
                  os.path.join(work, "system-bus.log"))
    wait_for(lambda: os.path.exists(socket), 10)

    def owned(bus_name):
        return run(["gdbus", "call", "--system", "--timeout", "5",
                    "--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus",
                    "--method", "org.freedesktop.DBus.NameHasOwner", bus_name],
                   env=env).stdout.strip() == "(true,)"

    for command, bus_name in (([POLKITD, "--no-debug"], "org.freedesktop.PolicyKit1"),
                              ([ACCOUNTS_DAEMON], "org.freedesktop.Accounts")):
        start_service(command, os.path.join(work, os.path.basename(command[0]) + ".log"),
                      env=env)
        if not wait_for(lambda: owned(bus_name), 10):
            c.check(False, "%s starts on the test's system bus" % command[0])
            return None
    return address


def daemon_sessions(address):
    """Session and XSession of the account as AccountsService's daemon has them."""
    env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=address)
    path = run(["gdbus", "call", "--system", "--dest", "org.freedesktop.Accounts",
                "--object-path", "/org/freedesktop/Accounts",
                "--method", "org.freedesktop.Accounts.FindUserByName", name],
               env=env).stdout.split("'")[1]
    values = []
    for key in ("Session", "XSession"):
        out = run(["gdbus", "call", "--system", "--dest", "org.freedesktop.Accounts",
                   "--object-path", path, "--method", "org.freedesktop.DBus.Properties.Get",
                   "org.freedesktop.Accounts.User", key], env=env).stdout
        values.append(out.split("'")[1] if "'" in out else out.strip())
    return tuple(values)


accounts_dir_existed = os.path.isdir(ACCOUNTS_USERS)
try:
    subprocess.run(["useradd", "--create-home", "--shell", "/bin/sh", name], check=True)
    account = pwd.getpwnam(name)

    # ---- who runs it: root for the account, or the account for itself, in its session or not
    ways = [("root for the account, not logged in", "root", ["--user", name], False),
            ("the account for itself, not logged in", "account", [], False),
            ("the account for itself, in its running session", "account", [], True),
            ("root for the account while it is logged in", "root", ["--user", name], True)]
    bus = None
    for label, who, args, logged_in in ways:
        if logged_in and not bus:
            bus = start_session_bus()
        live = bus if logged_in else None
        env = {}
        if logged_in and who == "account":
            env = {"DBUS_SESSION_BUS_ADDRESS": bus,
                   "XDG_RUNTIME_DIR": "/run/user/%d" % account.pw_uid}
        deny(live)
        before = state(live)
        done, took = setup(*args, who=who, env=env)
        after = state(live)
        lines = done.stdout.splitlines()
        c.check(before[0] == "DENIED" and done.returncode == 0 and not done.stderr.strip() and
                len(lines) == 3 and after == ("GRANTED", EMPTIED),
                "%s: the book's Deny becomes GRANTED and the 13 keys are [] for the account, "
                "one line a change, in %.2f s (%s; now %s)"
                % (label, took, said(done), describe(after)))
        owners = root_owned_in_home()
        c.check(not owners, "%s: every file it wrote in the home is the account's %s"
                % (label, owners))
        undone, took = setup(*args, "--undo", who=who, env=env)
        after = state(live)
        c.check(undone.returncode == 0 and len(undone.stdout.splitlines()) == 3 and
                after == ("none", DEFAULTS),
                "%s: --undo leaves no permission (gnome-shell asks again) and GNOME's default "
                "keys, in %.2f s (%s; now %s)" % (label, took, said(undone), describe(after)))
    if bus:
        # The account logs out: its bus and the services it started end with it.
        proc = services.pop()
        proc.terminate()
        proc.wait(10)
        shutil.rmtree(made_dirs.pop(0), ignore_errors=True)

    # ---- links the account planted in its home, into a folder only root may write ---------
    for planted in (".config/dconf", ".local/share/flatpak"):
        trap = tempfile.mkdtemp(prefix="root-only-", dir=work)
        os.chmod(trap, 0o755)
        link = os.path.join(account.pw_dir, planted)
        shutil.rmtree(link, ignore_errors=True)
        run(as_user(name) + ["mkdir", "-p", os.path.dirname(link)], env=login())
        run(as_user(name) + ["ln", "-s", trap, link], env=login())
        done, took = setup("--user", name)
        c.check(not os.listdir(trap) and done.returncode == 1 and done.stderr.strip(),
                "a link ~/%s into a root-only folder: nothing is written there, and the "
                "command says it could not (status %d, %.2f s: %s)"
                % (planted, done.returncode, took, said(done)))
        os.remove(link)
        setup("--user", name, "--undo")

    # ---- the login screen: the book's session in the AccountsService file, other lines kept
    seeded = ("[User]\nLanguage=fr_FR.UTF-8\nIcon=/var/lib/AccountsService/icons/%s\n"
              "SystemAccount=false\n\n[InputSource0]\nxkb=fr\n" % name)
    kept = ["Language=fr_FR.UTF-8", "SystemAccount=false", "[InputSource0]", "xkb=fr"]
    system_bus = None
    for label, daemon in (("the AccountsService file", False),
                          ("AccountsService's daemon", True)):
        env = {}
        if daemon:
            # Started only now, so that it reads the account's file as this case seeds it.
            system_bus = start_accounts_daemon()
            if not system_bus:
                print("      AccountsService's daemon is not installed: only the file is tried")
                break
            env = {"DBUS_SYSTEM_BUS_ADDRESS": system_bus}
        os.makedirs(ACCOUNTS_USERS, 0o700, exist_ok=True)
        with open(accounts_file, "w") as f:
            f.write(seeded)
        os.chmod(accounts_file, 0o600)
        done, took = setup("--user", name, "--kiosk", env=env)
        text = read_file(accounts_file) or ""
        info = os.stat(accounts_file)
        now = daemon_sessions(system_bus) if env else file_sessions()
        c.check(done.returncode == 0 and len(done.stdout.splitlines()) == 4 and
                file_sessions() == ("colouring-book", "colouring-book") and
                now == ("colouring-book", "colouring-book") and
                all(line in text.splitlines() for line in kept) and
                (daemon or info.st_uid == 0 and info.st_mode & 0o077 == 0),
                "%s: --kiosk makes the book's session the account's, keeping the other lines "
                "(a file of root's alone), in %.2f s (%s; %s, mode %o)"
                % (label, took, said(done), text.split(), info.st_mode & 0o777))
        undone, took = setup("--user", name, "--kiosk", "--undo", env=env)
        text = read_file(accounts_file) or ""
        now = daemon_sessions(system_bus) if env else file_sessions()
        c.check(undone.returncode == 0 and now == ("", "") and
                file_sessions() == ("", "") and
                all(line in text.splitlines() for line in kept) and
                (env or text == seeded),
                "%s: --kiosk --undo takes the session back and keeps the rest, in %.2f s "
                "(%s; %s)" % (label, took, said(undone), text.split()))
    # A session the account chose since is the account's: --undo leaves it.
    with open(accounts_file, "w") as f:
        f.write("[User]\nSession=gnome\nXSession=gnome\n")
    undone, _ = setup("--user", name, "--kiosk", "--undo")
    c.check(undone.returncode == 0 and file_sessions() == ("gnome", "gnome"),
            "--kiosk --undo leaves a session chosen since (%s)" % said(undone))
    os.remove(accounts_file)

    # ---- where GNOME is not installed: nothing of GNOME's, and the session all the same ----
    before_files, before_state = home_files(), state()
    done, took = setup("--user", name, "--kiosk", env={"XDG_DATA_DIRS": WITHOUT_GNOME})
    c.check(done.returncode == 0 and "GNOME is not installed" in done.stdout and
            home_files() == before_files and state() == before_state and
            file_sessions() == ("colouring-book", "colouring-book"),
            "without GNOME it changes nothing of GNOME's, says so, and still sets the "
            "session, in %.2f s (%s)" % (took, said(done)))
    setup("--user", name, "--kiosk", "--undo", env={"XDG_DATA_DIRS": WITHOUT_GNOME})
    if os.path.exists(accounts_file):
        os.remove(accounts_file)

    # ---- errors, which change nothing -------------------------------------------------------
    deny()
    session_installed = os.path.exists("/usr/share/wayland-sessions/colouring-book.desktop")
    errors = [("an account that does not exist", "root", ["--user", "nosuch-%s" % name], 1, {}),
              ("root's own account", "root", ["--user", "root"], 1, {}),
              ("a system account", "root", ["--user", "daemon"], 1, {}),
              ("root without naming an account", "root", [], 1, {}),
              ("--user without a name", "root", ["--user"], 2, {}),
              ("an unknown option", "root", ["--user", name, "--everything"], 2, {}),
              ("--kiosk by the account itself", "account", ["--kiosk"], 1, {}),
              ("--kiosk where the session is not installed", "root",
               ["--user", name, "--kiosk"], 1, {"XDG_DATA_DIRS": "/usr/local/share:/usr/share"})]
    before_files, before_state = home_files(), state()
    for label, who, args, status, env in errors:
        if "not installed" in label and session_installed:
            continue  # the machine has the package's session
        done, took = setup(*args, who=who, env=env)
        c.check(done.returncode == status and not done.stdout and done.stderr.strip() and
                home_files() == before_files and state() == before_state and
                not os.path.exists(accounts_file),
                "%s: status %d with a message, nothing changed (%s)"
                % (label, done.returncode, said(done)[:200]))
finally:
    stop_processes(services)
    if account:
        left = run(["pgrep", "-u", name]).stdout.split()
        for pid in left:
            try:
                os.kill(int(pid), 9)
            except ProcessLookupError:
                pass
        subprocess.run(["userdel", "--remove", name], capture_output=True)
    if os.path.exists(accounts_file):
        os.remove(accounts_file)
    if not accounts_dir_existed and os.path.isdir(ACCOUNTS_USERS) and \
            not os.listdir(ACCOUNTS_USERS):
        os.rmdir(ACCOUNTS_USERS)
        if not os.listdir(os.path.dirname(ACCOUNTS_USERS)):
            os.rmdir(os.path.dirname(ACCOUNTS_USERS))
    for folder in made_dirs:
        shutil.rmtree(folder, ignore_errors=True)
    shutil.rmtree(work, ignore_errors=True)
c.finish()
