"""A sway desktop for the Wayland tests: the real compositor, headless, run by an ordinary user
the test creates (sway refuses to run as root), with a trace file for each shortcut bound in
its configuration, so that a test sees which shortcuts reached the compositor."""

import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile

from book_e2e import as_user, wait_for

USER = "cb-wayland"
TOOLS = ("sway", "swaymsg", "wtype", "setpriv", "useradd")
# The compositor's shortcuts the tests bind, each to a trace of its name: sway's binding, the
# wtype arguments that press it, and what a person calls it.
SHORTCUTS = [("alt-tab", "Mod1+Tab", ("-M", "alt", "-k", "Tab", "-m", "alt"), "Alt+Tab"),
             ("super-d", "Mod4+d", ("-M", "logo", "-k", "d", "-m", "logo"), "Super+D"),
             ("alt-f4", "Mod1+F4", ("-M", "alt", "-k", "F4", "-m", "alt"), "Alt+F4")]



class Sway:
    """sway with the given configuration lines and the SHORTCUTS bound to write their trace;
    `outputs` headless outputs."""

    def __init__(self, config_lines, outputs=1):
        self.user = USER
        self.created_user = subprocess.run(["id", USER], capture_output=True).returncode != 0
        if self.created_user:
            subprocess.run(["useradd", "-m", USER], check=True)
        self.work = tempfile.mkdtemp(prefix="colouring-wayland-")
        self.runtime = os.path.join(self.work, "runtime")
        self.traces = os.path.join(self.work, "traces")
        os.makedirs(self.runtime, mode=0o700)
        os.makedirs(self.traces)
        with open(os.path.join(self.work, "config"), "w") as config:
            # sway keeps a configuration for a seat once it has real input devices, and its
            # default lets a window confine the pointer; headless, with no devices, it has none
            # and ignores every confinement, unless told as here.
            config.write("seat * pointer_constraint enable\n")
            for line in config_lines:
                config.write(line + "\n")
            for trace, combo, _, _ in SHORTCUTS:
                config.write("bindsym %s exec touch %s/%s\n" % (combo, self.traces, trace))
        subprocess.run(["chown", "-R", USER, self.work], check=True)
        self.session = {"HOME": os.path.expanduser("~" + USER), "PATH": "/usr/bin:/bin",
                        "XDG_RUNTIME_DIR": self.runtime}
        self.log = os.path.join(self.work, "sway.log")
        self.proc = subprocess.Popen(
            as_user(USER) + ["sway", "-c", os.path.join(self.work, "config")],
            env=dict(self.session, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
                     WLR_RENDERER="pixman", WLR_HEADLESS_OUTPUTS=str(outputs)),
            stdout=subprocess.DEVNULL, stderr=open(self.log, "w"))
        found = wait_for(self._sockets, 10)
        if not found:
            self.stop(show_log=True)
            sys.exit("sway did not start")
        self.session["WAYLAND_DISPLAY"], self.ipc = found
        self.socket = os.path.join(self.runtime, self.session["WAYLAND_DISPLAY"])

    def _sockets(self):
        displays = [p for p in glob.glob(os.path.join(self.runtime, "wayland-*")) if "." not in p]
        ipc = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))
        return displays and ipc and (os.path.basename(displays[0]), ipc[0])

    def command(self, *args):
        """Runs a program as the desktop's user, in its session; returns what it printed."""
        return subprocess.run(as_user(USER) + list(args), env=dict(self.session, SWAYSOCK=self.ipc),
                              capture_output=True, text=True).stdout

    def keys(self, *args):
        """wtype: each call is a keyboard plugged in for the length of the call."""
        self.command("wtype", *args)

    def query(self, kind):
        return json.loads(self.command("swaymsg", "-t", kind) or "null")

    def traces_seen(self):
        return sorted(os.listdir(self.traces))

    def clear_traces(self):
        for name in self.traces_seen():
            os.remove(os.path.join(self.traces, name))

    def window_of(self, pid):
        """sway's node of the program's window, or None."""
        def walk(node):
            if node.get("pid") == pid:
                return node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                found = walk(child)
                if found:
                    return found
            return None
        return walk(self.query("get_tree") or {})

    def focused_output(self):
        return next((o["name"] for o in self.query("get_outputs") or [] if o.get("focused")),
                    None)

    def xwayland_display(self):
        """The X display sway names to its children (Xwayland starts with its first client)."""
        self.command("swaymsg", "exec", "printenv DISPLAY > %s/display" % self.work)
        path = os.path.join(self.work, "display")
        return wait_for(lambda: os.path.exists(path) and open(path).read().strip(), 3)

    def stop(self, show_log=False):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        if show_log:
            sys.stderr.write(open(self.log).read()[-3000:])
        shutil.rmtree(self.work, ignore_errors=True)
        if self.created_user:
            # Xwayland ends a moment after sway; a user with processes left cannot be removed.
            wait_for(lambda: subprocess.run(["pgrep", "-u", USER],
                                            capture_output=True).returncode, 5)
            subprocess.run(["userdel", "-r", USER], capture_output=True)
