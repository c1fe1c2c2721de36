#!/usr/bin/env python3
"""The large benchmark: verdict-testlib against the floor and the checker-library anchor.

Makes the cases with verdict-large-cases (n = 10^5 and 10^6, m = 4n, k = n) in a temporary
folder, then runs each program on each case, interleaved, pinned to one core, and prints the
median time and the peak resident memory of each, beside the two input files' size:

  cmake --workflow --preset bench && python3 bench/run_large.py [--rounds N] [--core C]

- the floors (verdict-large-floor): read both files whole in 1 MiB blocks and exit, or, with
  --whole, each into a buffer of its size (the memory a judge that holds the links pays for);
- the anchor (verdict-anchor-checker): the checker a setter writes with the contest checker
  library the usual way; it accepts "No way" only when the jury's answer says so;
- verdict-testlib: the project's checker, which decides "No way" itself, given the jury's
  answer as its hosts give it; beside it the time of each step of its judgement
  (verdict-large-phases, medians of the same rounds).

Then the kit: verdict-solve on the test data of n = 10^6 beside the floor of reading them, and
verdict-generate making n = 10^6 (m = 4n, k = n) into a file.
"""
import argparse
import mmap
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path


def settle(mib=1024):
    """Touches and gives back `mib` MiB in large pages where the system has them. On a virtual
    machine the host takes back the memory a process gives back, and the next program to take
    large pages pays for their return: after the anchor (175 MiB at n = 10^6) the next judge
    took twice its time. Run before every timed run, this makes each start on the memory a
    busy judging machine has, whatever ran before it."""
    block = mmap.mmap(-1, mib << 20, flags=mmap.MAP_PRIVATE | mmap.MAP_ANONYMOUS)
    if hasattr(mmap, "MADV_HUGEPAGE"):
        block.madvise(mmap.MADV_HUGEPAGE)
    for offset in range(0, mib << 20, 4096):
        block[offset] = 1
    block.close()


def run_once(command, core, peak_file: Path):
    """Runs one process pinned to `core`, after settle(); returns (seconds, peak RSS in KiB,
    exit status). GNU time (Debian's `time`) reads the peak from wait4 of taskset, which execs
    the program, so the figure is the program's own, not that of a copy of this interpreter."""
    settle()
    start = time.perf_counter()
    status = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", str(peak_file), "taskset", "-c",
                             str(core)] + command,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    seconds = time.perf_counter() - start
    return seconds, int(peak_file.read_text().split()[-1]), status


def cases(folder: Path, sizes):
    """(name, test data, contestant's output, jury's answer) of each case."""
    out = []
    for n in sizes:
        tag = str(n)
        data = folder / f"connectable-{tag}.dat"
        jury = folder / f"connectable-{tag}.ans"
        no_way = folder / "no-way.out"
        out += [
            (f"n = {n:,}: an accepted orientation", data, jury, jury),
            (f"n = {n:,}: a wrong orientation", data, folder / f"wrong-{tag}.out", jury),
            (f"n = {n:,}: \"No way\", right (a bridge)", folder / f"split-{tag}.dat", no_way,
             folder / f"split-{tag}.ans"),
            (f"n = {n:,}: \"No way\", wrong, the jury's orientation checked", data, no_way, jury),
            (f"n = {n:,}: \"No way\", wrong, found by the search (the jury says \"No way\")",
             data, no_way, no_way),
        ]
    return out


def phases_of(build: Path, core: int, data: Path, output: Path, jury: Path, rounds: int):
    """The median time of each step of the judgement (verdict-large-phases), in ms."""
    runs = {}
    for _ in range(rounds):
        lines = subprocess.run(["taskset", "-c", str(core), str(build / "bench/verdict-large-phases"),
                                str(data), str(output), str(jury)], check=True,
                               capture_output=True, text=True).stdout.splitlines()
        for line in lines:
            if "\t" in line:
                name, ms = line.split("\t")
                runs.setdefault(name, []).append(float(ms))
    return ", ".join(f"{name} {statistics.median(values):.0f}" for name, values in runs.items())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/bench", help="the bench preset's build folder")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--core", type=int, default=2)
    parser.add_argument("--sizes", default="100000,1000000",
                        help="the n of the cases, comma-separated (m = 4n, k = n)")
    args = parser.parse_args()
    sizes = [int(n) for n in args.sizes.split(",")]
    build = Path(args.build)
    programs = {
        "verdict-testlib": build / "verdict-testlib",
        "floor": build / "bench/verdict-large-floor",
        "anchor": build / "bench/verdict-anchor-checker",
    }
    for path in list(programs.values()) + [build / "bench/verdict-large-cases",
                                           build / "bench/verdict-large-phases"]:
        if not path.exists():
            sys.exit(f"{path} is missing: run cmake --workflow --preset bench first")
    with tempfile.TemporaryDirectory() as temporary:
        folder = Path(temporary)
        made = time.perf_counter()
        for n in sizes:
            subprocess.run([str(build / "bench/verdict-large-cases"), str(folder), str(n)],
                           check=True)
        made = time.perf_counter() - made
        (folder / "no-way.out").write_bytes(b"No way\n")
        print(f"cases made in {made:.2f} s; {args.rounds} interleaved rounds on core {args.core}")
        print()
        print("| case | input | verdict-testlib | floor: 1 MiB blocks / whole files | anchor | "
              "verdict / whole floor | anchor / verdict | peak RSS: verdict / whole floor / "
              "anchor | endings: verdict, anchor | steps of the judgement (ms) |")
        print("|---|---|---|---|---|---|---|---|---|---|")
        for name, data, output, jury in cases(folder, sizes):
            size = (data.stat().st_size + output.stat().st_size) / 2**20
            commands = {
                "verdict-testlib": [str(programs["verdict-testlib"]), str(data), str(output),
                                    str(jury)],
                "floor": [str(programs["floor"]), str(data), str(output)],
                "whole": [str(programs["floor"]), "--whole", str(data), str(output)],
                "anchor": [str(programs["anchor"]), str(data), str(output), str(jury)],
            }
            times = {key: [] for key in commands}
            peaks = {key: 0 for key in commands}
            endings = {}
            for round_ in range(args.rounds):
                # Each round in an order of its own (the same in every run of this script): on
                # a virtual machine a program that gives back much memory makes the next one's
                # first touches dear while the host takes the pages back, so that no program
                # may always follow the same one (a rotation keeps the cyclic order).
                keys = list(commands)
                random.Random(round_).shuffle(keys)
                for key in keys:
                    command = commands[key]
                    seconds, peak, status = run_once(command, args.core, folder / "peak")
                    times[key].append(seconds)
                    peaks[key] = max(peaks[key], peak)
                    endings[key] = status
            median = {key: statistics.median(values) for key, values in times.items()}
            mib = {key: peak / 1024 for key, peak in peaks.items()}
            steps = phases_of(build, args.core, data, output, jury, args.rounds)
            print(f"| {name} | {size:.1f} MiB | {median['verdict-testlib'] * 1000:.0f} ms | "
                  f"{median['floor'] * 1000:.1f} / {median['whole'] * 1000:.1f} ms | "
                  f"{median['anchor'] * 1000:.0f} ms | "
                  f"{median['verdict-testlib'] / median['whole']:.1f} | "
                  f"{median['anchor'] / median['verdict-testlib']:.1f} | "
                  f"{mib['verdict-testlib']:.0f} / {mib['whole']:.0f} / {mib['anchor']:.0f} MiB | "
                  f"{endings['verdict-testlib']}, {endings['anchor']} | {steps} |")
            sys.stdout.flush()

        print()
        print("| kit | verdict | floor (the test data read) | verdict / floor | peak RSS |")
        print("|---|---|---|---|---|")
        solve = build / "verdict-solve"
        generate = build / "verdict-generate"
        top = sizes[-1]
        for name, data in [(f"verdict-solve, n = {top:,}: an orientation",
                            folder / f"connectable-{top}.dat"),
                           (f"verdict-solve, n = {top:,}: \"No way\"",
                            folder / f"split-{top}.dat")]:
            times, floors, peak = [], [], 0
            for _ in range(args.rounds):
                seconds, rss, _ = run_once([str(solve), str(data)], args.core, folder / "peak")
                times.append(seconds)
                peak = max(peak, rss)
                floors.append(run_once([str(programs["floor"]), str(data)], args.core,
                                       folder / "peak")[0])
            t, f = statistics.median(times), statistics.median(floors)
            print(f"| {name} | {t * 1000:.0f} ms | {f * 1000:.1f} ms | {t / f:.1f} | "
                  f"{peak / 1024:.0f} MiB |")
        times, peak = [], 0
        for _ in range(args.rounds):
            seconds, rss, _ = run_once(["sh", "-c", f'exec "$0" hidden 1 1000000 > "$1"',
                                        str(generate), str(folder / "generated.dat")],
                                       args.core, folder / "peak")
            times.append(seconds)
            peak = max(peak, rss)
        print(f"| verdict-generate hidden 1 1000000 (59 MB) | "
              f"{statistics.median(times) * 1000:.0f} ms | – | – | {peak / 1024:.0f} MiB |")


if __name__ == "__main__":
    main()
