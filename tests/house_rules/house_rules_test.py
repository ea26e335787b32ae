#!/usr/bin/env python3
"""The house rules' check fails, with a message naming the file and the rule, on a tree that
breaks each rule, and passes on one that keeps them all."""
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
CHECK = REPO / "scripts" / "check-house-rules"

# (file, content, the words its message must carry; None: the file breaks no rule)
CASES = [
    ("src/canvas/fine.cpp", '#include "canvas/canvas.h"\n#include "platform/platform.h"\n'
     '#include "screen/form.h"\n', None),
    ("src/app/main.cpp", '#include "platform/sdl/sdl_platform.h"\n', None),
    ("src/platform/sdl/front.cpp", '#include <SDL.h>\n#include "platform/x11/x11_console_keys.h"\n',
     None),
    ("src/canvas/up.cpp", '#include "shell/hover.h"\n', "shell is a level above canvas"),
    ("src/screen/engine.cpp", '#include "platform/sdl/sdl_platform.h"\n',
     "only app names the platform's engines"),
    ("src/platform/interface.cpp", '#include "platform/print/printer.h"\n',
     "the platform's interface uses none of its engines"),
    ("src/platform/x11/across.cpp", '#include "platform/audio/mixer_audio.h"\n',
     "only platform/sdl joins engines"),
    ("src/platform/print/sdl.cpp", "#include <SDL.h>\n", "SDL headers belong in"),
    ("src/shell/cups.cpp", "#include <cups/cups.h>\n", "CUPS headers belong in src/platform/print"),
    ("src/platform/sdl/xlib.cpp", "#include <X11/Xlib.h>\n", "X11 headers belong in"),
    ("src/platform/audio/w.cpp", '#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"\n',
     "Wayland headers belong in"),
    ("src/platform/win/hook.cpp", "#include <windows.h>\n", None),
    ("src/screen/winapi.cpp", "#include <windows.h>\n", "Windows headers belong in"),
    ("src/screen/ugly.cpp", "int  f( ){return 1;}\n", "not as clang-format leaves it"),
]


def run(root: Path) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, str(CHECK), "--root", str(root)],
                          capture_output=True, text=True, timeout=120)


def main() -> int:
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        root = Path(tmp)
        shutil.copy(REPO / ".clang-format", root / ".clang-format")
        for name, content, _ in CASES:
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(content)
        broken = run(root)
        if broken.returncode != 1:
            failures.append(f"exit {broken.returncode} on a tree that breaks the rules")
        lines = broken.stderr.splitlines()
        for name, _, words in CASES:
            said = [line for line in lines if line.startswith(name + ":")]
            if words is None and said:
                failures.append(f"{name} keeps the rules but was reported: {said}")
            elif words is not None and not any(words in line for line in said):
                failures.append(f"{name}: no message with '{words}' (got {said})")
        # The same tree with every breaking file gone passes.
        for name, _, words in CASES:
            if words is not None:
                (root / name).unlink()
        clean = run(root)
        if clean.returncode != 0:
            failures.append(f"a tree that keeps the rules fails: {clean.stderr}")
    # And the repository itself keeps them.
    own = run(REPO)
    if own.returncode != 0:
        failures.append(f"the repository breaks its house rules:\n{own.stderr}")
    for failure in failures:
        print("FAIL:", failure)
    print("ok" if not failures else f"{len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
