#!/usr/bin/env python3
"""The Windows build under Wine beside the Linux build, on this machine, in one run: the fill
alone (fill_bench), the pointer's round on the real platform with SDL's dummy video driver
(hover_bench) and the eight wipes (wipe_bench). Each benchmark runs once a round on each
system, Linux and Windows in turn, and the script prints the medians over the rounds of each
and the ratio Windows / Linux.

Not a test: a program to run by hand, after building the benchmarks of both builds:

    cmake --build build --target fill_bench hover_bench wipe_bench
    scripts/windows-deps
    cmake -S . -B build-windows/book -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake \\
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCB_WERROR=ON -DCB_TESTS=ON -DCB_BENCH=ON
    nice -n 10 cmake --build build-windows/book --target fill_bench hover_bench wipe_bench
    bench/windows_vs_linux.py [--linux-build build] [--windows-build build-windows/book]
                              [--rounds 3]

The Windows programs run with /usr/lib/wine/wine64 in a Wine prefix made afresh under /tmp
(WINEDEBUG=-all), with a wineserver of the script's own, on an Xvfb of its own; both systems'
programs get that display. Everything started is stopped by its process id at the end, the
wineserver with wineserver -k. A round takes about a minute."""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from book_e2e import XServer  # noqa: E402

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
BENCHMARKS = ("fill_bench", "hover_bench", "wipe_bench")
RUN_BOUND = 600  # seconds for one benchmark program; a wipe_bench takes about 15


def run(command, env, cwd):
    """The standard output of a benchmark program and the seconds it took; exits on a failure."""
    started = time.monotonic()
    try:
        result = subprocess.run(command, env=env, cwd=cwd, capture_output=True, text=True,
                                timeout=RUN_BOUND)
    except subprocess.TimeoutExpired:
        sys.exit("%s: still running after %d s" % (" ".join(command), RUN_BOUND))
    if result.returncode != 0:
        sys.exit("%s ended with status %d:\n%s" % (" ".join(command), result.returncode,
                                                    result.stderr[-2000:]))
    return result.stdout, time.monotonic() - started


# Each reader turns a benchmark's output into {measure: value}.

def medians(report, measure):
    """{benchmark: its median's measure in microseconds} from Google Benchmark's JSON report."""
    values = {}
    for b in json.loads(report[report.index("{"):])["benchmarks"]:
        if b.get("aggregate_name") == "median":
            scale = {"ns": 1e-3, "us": 1, "ms": 1e3, "s": 1e6}[b["time_unit"]]
            values[b["run_name"].split("/")[0]] = b[measure] * scale
    return values


def read_fill(out, report):
    """The median CPU time of each case and of the memset, as fill_bench's own table has
    them, from its JSON report (the table rounds to a hundredth of a microsecond)."""
    values = medians(report, "cpu_time")
    if "memset" not in values or len(values) < 2:
        sys.exit("fill_bench reported no cases:\n" + out[-2000:])
    return values


HOVER_ARGS = ["--benchmark_filter=BM_PointerRound|BM_EighteenDecodes",
              "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"]
HOVER_NAMES = {"BM_PointerRound": "pointer round", "BM_EighteenDecodes": "the 18 decodes in it"}


def read_hover(out, report):
    """hover_bench's medians of five repetitions, wall time: what the child waits for."""
    found = medians(report, "real_time")
    if any(name not in found for name in HOVER_NAMES):
        sys.exit("hover_bench reported no pointer round:\n" + out[-2000:])
    return {HOVER_NAMES[name]: found[name] for name in HOVER_NAMES}


WIPE_ROW = re.compile(r"^\s*(\d)\s+(\d+)\s+([\d.]+)\s+([\d.]+)\s+(\d+)\s+([\d.]+)\s+([\d.]+)\s*$")


def read_wipe(out, report):
    """wipe_bench's table: for each pattern the seconds a sweep, the longest gap between two
    presents and the CPU it used."""
    values = {}
    for line in out.splitlines():
        row = WIPE_ROW.match(line)
        if row:
            pattern = int(row.group(1))
            values[(pattern, "s/sweep")] = float(row.group(4))
            values[(pattern, "gap ms")] = float(row.group(6))
            values[(pattern, "CPU %")] = float(row.group(7))
    if len(values) != 8 * 3:
        sys.exit("wipe_bench printed no table of eight patterns:\n" + out[-2000:])
    return values


# Each benchmark's reader and arguments. The programs of Google Benchmark write their report to
# a file as well (fill_bench prints a table of its own on its output); wipe_bench takes none.
REPORT_ARGS = ["--benchmark_out_format=json"]
READERS = {"fill_bench": (read_fill, REPORT_ARGS),
           "hover_bench": (read_hover, REPORT_ARGS + HOVER_ARGS),
           "wipe_bench": (read_wipe, None)}


class Wine:
    """A Wine prefix made afresh under /tmp, with a wineserver of its own that stays up for
    the whole run (-p), so that no benchmark pays for starting one."""

    def __init__(self, display_env):
        self.prefix = tempfile.mkdtemp(prefix="colouring-wine-bench-")
        self.env = dict(display_env, WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        self.server = None
        try:
            self.server = subprocess.Popen([WINESERVER, "-f", "-p"], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run([WINE, "wineboot", "-i"], env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=300, check=True)
        except BaseException:
            self.stop()
            raise

    def stop(self):
        if self.server is not None and self.server.poll() is None:
            subprocess.run([WINESERVER, "-k"], env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=60)
            try:
                self.server.wait(30)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait(10)
        shutil.rmtree(self.prefix, ignore_errors=True)


def ratio(linux, windows, width=8):
    return "%*.2f" % (width, windows / linux) if linux > 0 else "%*s" % (width, "-")


def print_table(results, rounds, took):
    """results[system][benchmark][measure] is the list of values over the rounds."""
    med = {s: {b: {m: statistics.median(v) for m, v in results[s][b].items()}
               for b in BENCHMARKS} for s in results}
    lin, win = med["linux"], med["windows"]
    print("\nWindows under Wine / Linux on this machine: medians of %d round(s)" % rounds)
    print("\nfill_bench, CPU time of a fill (each run's median of 5 repetitions)")
    print("%-26s %12s %12s %8s" % ("case", "Linux us", "Windows us", "ratio"))
    for case in lin["fill_bench"]:
        a, b = lin["fill_bench"][case], win["fill_bench"].get(case, 0)
        print("%-26s %12.3f %12.3f %s" % (case, a, b, ratio(a, b)))
    print("\nhover_bench, wall time of a round (each run's median of 5 repetitions)")
    print("%-26s %12s %12s %8s" % ("", "Linux us", "Windows us", "ratio"))
    for name in HOVER_NAMES.values():
        a, b = lin["hover_bench"][name], win["hover_bench"][name]
        print("%-26s %12.0f %12.0f %s" % (name, a, b, ratio(a, b)))
    print("\nwipe_bench, each pattern")
    print("%-8s %9s %9s %7s   %9s %9s %7s   %6s %6s" % (
        "pattern", "s/sweep L", "W", "ratio", "gap ms L", "W", "ratio", "CPU% L", "W"))
    for p in range(1, 9):
        row = [lin["wipe_bench"][(p, m)] for m in ("s/sweep", "gap ms", "CPU %")]
        wrow = [win["wipe_bench"][(p, m)] for m in ("s/sweep", "gap ms", "CPU %")]
        print("%-8d %9.3f %9.3f %s   %9.1f %9.1f %s   %6.1f %6.1f" % (
            p, row[0], wrow[0], ratio(row[0], wrow[0], 7), row[1], wrow[1],
            ratio(row[1], wrow[1], 7), row[2], wrow[2]))
    print("\nseconds a run took, median (Windows: Wine's start included)")
    for b in BENCHMARKS:
        print("%-12s Linux %6.1f   Windows %6.1f" % (
            b, statistics.median(took["linux"][b]), statistics.median(took["windows"][b])))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--linux-build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--windows-build", default=os.path.join(ROOT, "build-windows", "book"))
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    linux, windows = os.path.abspath(args.linux_build), os.path.abspath(args.windows_build)
    programs = {"linux": {b: os.path.join(linux, "bench", b) for b in BENCHMARKS},
                "windows": {b: os.path.join(windows, "bench", b + ".exe") for b in BENCHMARKS}}
    missing = [p for s in programs.values() for p in s.values() if not os.access(p, os.X_OK)]
    if missing:
        sys.exit("not built: %s (see the commands at the top of %s)" % (
            " ".join(missing), os.path.relpath(__file__, ROOT)))
    for tool in (WINE, WINESERVER):
        if not os.access(tool, os.X_OK):
            sys.exit("%s is missing: apt-get install wine64" % tool)

    results = {s: {b: {} for b in BENCHMARKS} for s in programs}
    took = {s: {b: [] for b in BENCHMARKS} for s in programs}
    work = tempfile.mkdtemp(prefix="colouring-windows-vs-linux-")
    report_file = os.path.join(work, "report.json")
    # A report file named as each system names it: Wine shows the machine's files on drive Z:.
    report_names = {"linux": report_file, "windows": "Z:" + report_file.replace("/", "\\")}
    xserver = XServer()
    wine = None
    try:
        wine = Wine(xserver.env)
        commands = {"linux": lambda b: [programs["linux"][b]],
                    "windows": lambda b: [WINE, programs["windows"][b]]}
        envs = {"linux": xserver.env, "windows": wine.env}
        for n in range(1, args.rounds + 1):
            for b in BENCHMARKS:
                read, extra = READERS[b]
                for system in ("linux", "windows"):
                    if os.path.exists(report_file):
                        os.remove(report_file)
                    command = commands[system](b)
                    if extra is not None:
                        command += extra + ["--benchmark_out=" + report_names[system]]
                    out, seconds = run(command, envs[system],
                                       os.path.dirname(programs[system][b]))
                    report = ""
                    if os.path.exists(report_file):
                        with open(report_file) as f:
                            report = f.read()
                    for measure, value in read(out, report).items():
                        results[system][b].setdefault(measure, []).append(value)
                    took[system][b].append(seconds)
                    print("round %d/%d: %s on %s, %.1f s" % (n, args.rounds, b, system, seconds),
                          flush=True)
    finally:
        if wine is not None:
            wine.stop()
        xserver.stop()
        shutil.rmtree(work, ignore_errors=True)
    print_table(results, args.rounds, took)


if __name__ == "__main__":
    main()
