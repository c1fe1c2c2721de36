#!/usr/bin/env python3
"""Whole-process benchmarks of verdict beside the baseline and the floor.

Generates the cases, runs the built `verdict`, `verdict-baseline` (the judgement the slow way)
and `verdict-floor` (read the control line, read each file once, write "Y") on each as whole
processes, interleaved, several rounds, and prints a Markdown table of median wall times,
ratios, peak resident memory and instruction counts under valgrind's callgrind. Each process
is started by `verdict-launch`, a small static program that times fork, exec and wait and
reads the child's peak memory, so neither includes this script's own weight.

    cmake --workflow --preset bench && python3 bench/run_benchmarks.py

Options: --build DIR (default build/bench), --rounds N (default 21), --baseline-rounds N for the
slow baseline cases (default 3), --no-callgrind, --baseline-callgrind (slow: minutes).
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def crlf(lines):
    return "".join(line + "\r\n" for line in lines).encode()


def make_cases(folder: Path):
    """Returns a list of (name, control line, expected output)."""
    cases = []

    def add(name, data: bytes, answer: bytes, expected: bytes):
        # Names go through the control line, where a blank separates them.
        data_path = folder / f"case{len(cases)}.dat"
        answer_path = folder / f"case{len(cases)}.ans"
        data_path.write_bytes(data)
        answer_path.write_bytes(answer)
        cases.append((name, f"{data_path} {answer_path}\r\n".encode(), expected))

    add("4-vertex example", (ROOT / "examples/square.dat").read_bytes(), b"00\r\n", b"Y\r\n")

    # n = 210, 32,767 records: a Hamiltonian cycle among random arcs, 16 switchable edges.
    rng = random.Random(210)
    arcs = [f"{v} {v % 210 + 1}" for v in range(1, 211)]
    arcs += [f"{rng.randint(1, 210)} {rng.randint(1, 210)}" for _ in range(32751 - 210)]
    edges = [f"{rng.randint(1, 210)} {rng.randint(1, 210)}" for _ in range(16)]
    add("n = 210, 32,767 records", crlf(["210 32767 16"] + arcs + edges), b"0" * 16 + b"\r\n",
        b"Y\r\n")

    # k = 16, "No way" right: a 209-cycle, 15 redundant switchable edges and a switchable bridge.
    bridge = [f"{v} {v % 209 + 1}" for v in range(1, 210)]
    bridge += [f"{i} {i + 1}" for i in range(1, 16)] + ["209 210"]
    add("k = 16 \"No way\" right (a bridge)", crlf(["210 225 16"] + bridge), b"No way\r\n", b"Y")

    # k = 16, "No way" wrong: a strongly connected core 1..194, then the chain 194 -> 195 ->
    # ... -> 210 -> 1 whose 16 switchable links are listed backwards, so only the all-ones
    # orientation, the last in counter order, closes it, and every other one still lets both
    # passes of the slow way cover the core.
    core = [f"{v} {v % 194 + 1}" for v in range(1, 195)] + ["194 195"]
    chain = [f"{v % 210 + 1} {v}" for v in range(195, 211)]
    add("k = 16 \"No way\" wrong (only all-ones)", crlf(["210 211 16"] + core + chain),
        b"No way\r\n", b"N")
    return cases


def run_once(launcher: Path, program: Path, control_path: Path, out_path: Path):
    """Runs one process through the launcher; returns (seconds, peak RSS in KiB, exit status,
    output)."""
    result = subprocess.run([str(launcher), str(program), str(control_path), str(out_path)],
                            capture_output=True, check=True)
    nanoseconds, peak, status = (int(x) for x in result.stdout.split())
    return nanoseconds / 1e9, peak, status, out_path.read_bytes()


def instructions(program: Path, control: bytes, folder: Path):
    out = folder / "callgrind.out"
    result = subprocess.run(
        ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", str(program)],
        input=control, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    for line in result.stderr.decode().splitlines():
        if "Collected :" in line:
            return int(line.split(":")[-1].strip())
    return None


def fmt_time(seconds):
    return f"{seconds * 1e3:.3f} ms" if seconds < 1 else f"{seconds:.2f} s"


def fmt_count(count):
    if count is None:
        return "–"
    if count >= 1e9:
        return f"{count / 1e9:.1f} G"
    if count >= 1e6:
        return f"{count / 1e6:.2f} M"
    return f"{count / 1e3:.1f} k"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build/bench"))
    parser.add_argument("--rounds", type=int, default=21)
    parser.add_argument("--baseline-rounds", type=int, default=3)
    parser.add_argument("--no-callgrind", action="store_true")
    parser.add_argument("--baseline-callgrind", action="store_true")
    args = parser.parse_args()

    build = Path(args.build)
    programs = {
        "verdict": build / "verdict",
        "baseline": build / "bench/verdict-baseline",
        "floor": build / "bench/verdict-floor",
    }
    launcher = build / "bench/verdict-launch"
    for name, path in list(programs.items()) + [("launcher", launcher)]:
        if not path.exists():
            sys.exit(f"{path} is missing: run `cmake --workflow --preset bench` first")
    use_callgrind = not args.no_callgrind and shutil.which("valgrind") is not None

    folder = Path(tempfile.mkdtemp(prefix="verdict-bench-"))
    try:
        cases = make_cases(folder)
        rows = []
        for name, control, expected in cases:
            control_path = folder / "control"
            control_path.write_bytes(control)
            times = {p: [] for p in programs}
            rss = {p: 0 for p in programs}
            slow_case = name.startswith("k = 16")
            for round_number in range(args.rounds):
                for program, path in programs.items():
                    if program == "baseline" and slow_case and round_number >= args.baseline_rounds:
                        continue
                    seconds, peak, status, output = run_once(launcher, path, control_path,
                                                             folder / "out")
                    if program != "floor" and (status != 0 or output != expected):
                        sys.exit(f"{program} on {name}: status {status}, output {output!r}, "
                                 f"expected {expected!r}")
                    times[program].append(seconds)
                    rss[program] = max(rss[program], peak)
            median = {p: statistics.median(t) for p, t in times.items()}
            counts = {}
            if use_callgrind:
                for program, path in programs.items():
                    if program == "baseline" and slow_case and not args.baseline_callgrind:
                        counts[program] = None
                        continue
                    counts[program] = instructions(path, control, folder)
            rows.append((name, median, rss, counts, len(times["verdict"]),
                         len(times["baseline"])))

        print(f"Machine: {os.uname().machine}, {os.cpu_count()} cores, "
              f"{os.uname().sysname} {os.uname().release}\n")
        print("| case | verdict | floor | baseline | verdict / floor | baseline / verdict "
              "| instructions: verdict / floor / baseline | peak RSS: verdict / floor / baseline |")
        print("|---|---|---|---|---|---|---|---|")
        for name, median, rss, counts, runs, baseline_runs in rows:
            v, f, b = median["verdict"], median["floor"], median["baseline"]
            order = ("verdict", "floor", "baseline")
            count_cell = " / ".join(fmt_count(counts.get(p)) for p in order) if counts else "–"
            rss_cell = " / ".join(f"{rss[p] / 1024:.2f} MiB" for p in order)
            print(f"| {name} | {fmt_time(v)} | {fmt_time(f)} | {fmt_time(b)} "
                  f"({baseline_runs} runs) | {v / f:.2f} | {b / v:,.0f} | {count_cell} | "
                  f"{rss_cell} |")
        print(f"\nMedians of {args.rounds} interleaved runs per program "
              f"(the baseline: {args.baseline_rounds} on the k = 16 cases); instructions "
              "from one run under valgrind --tool=callgrind.")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
