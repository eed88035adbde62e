#!/usr/bin/env python3
"""Times each document size of bench_json in a process of its own, one library
at a time, and reads each document's memory in a fresh process too.

Usage: bench/json/fresh.py BUILD_DIR [repetitions]
"""
import json
import subprocess
import sys

LIBRARIES = ["cwjson", "RapidJSON", "nlohmann", "simdjson"]
SIZES = [20, 200, 2000, 20000]


def run_time(exe, library, kb, repetitions):
    out = subprocess.run(
        [exe, f"--benchmark_filter=^BM_Parse_{library}/{kb}$", "--benchmark_format=json",
         f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true"],
        check=True, capture_output=True, text=True).stdout
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            return b["bytes_per_second"] / 1e6, b["faults"]
    raise RuntimeError(f"no median for {library} {kb}")


def run_memory(exe, library, kb):
    out = subprocess.run([exe, "--memory", library, str(kb)], check=True, capture_output=True,
                         text=True).stdout.split()
    fields = dict(f.split("=") for f in out[2:])
    return int(fields["held_kb"]), int(fields["peak_kb"])


def main():
    build = sys.argv[1]
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    exe = f"{build}/bench/json/bench_json"
    speed = {}
    memory = {}
    for kb in SIZES:
        for library in LIBRARIES:
            speed[library, kb] = run_time(exe, library, kb, repetitions)
            memory[library, kb] = run_memory(exe, library, kb)

    print("Parse speed, MB/s (median; each size and library in its own process; "
          "page faults per parse in brackets)")
    print("| size | " + " | ".join(LIBRARIES) + " | cwjson time / RapidJSON time |")
    print("|---" * (len(LIBRARIES) + 2) + "|")
    for kb in SIZES:
        cells = [f"{speed[l, kb][0]:.0f} ({speed[l, kb][1]:.0f})" for l in LIBRARIES]
        ratio = speed["RapidJSON", kb][0] / speed["cwjson", kb][0]
        print(f"| {kb} KB | " + " | ".join(cells) + f" | {ratio:.2f}x |")
    print()
    print("Memory of one document, KB held while it lives / peak while reading "
          "(fresh process each)")
    print("| size | " + " | ".join(LIBRARIES) + " | cwjson / RapidJSON (held, peak) |")
    print("|---" * (len(LIBRARIES) + 2) + "|")
    for kb in SIZES:
        cells = [f"{memory[l, kb][0]} / {memory[l, kb][1]}" for l in LIBRARIES]
        rj = memory["RapidJSON", kb]
        cw = memory["cwjson", kb]
        held = cw[0] / rj[0] if rj[0] else float("nan")
        peak = cw[1] / rj[1] if rj[1] else float("nan")
        print(f"| {kb} KB | " + " | ".join(cells) + f" | {held:.2f}x, {peak:.2f}x |")


if __name__ == "__main__":
    main()
