#!/usr/bin/env python3
"""Runs bench_content once and prints, per phrase count, the phrase-library
load time over a default RapidJSON parse of the same text: replacing a library
of the same size (the previous one is freed in the timed part), and loading
into an empty library.

Usage: bench/content/ratio.py BUILD_DIR [repetitions]
"""
import json
import subprocess
import sys


def main():
    build = sys.argv[1]
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    out = subprocess.run(
        [f"{build}/bench/content/bench_content", "--benchmark_filter=SeedFile",
         "--benchmark_format=json", f"--benchmark_repetitions={repetitions}",
         "--benchmark_report_aggregates_only=true"],
        check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        name, count = b["run_name"].split("/")
        times[name.replace("BM_", ""), int(count)] = b["real_time"]
    print("| phrases | RapidJSON parse (default) | RapidJSON parse (iterative) | replace | "
          "replace / parse | load into empty | empty / parse |")
    print("|---|---|---|---|---|---|---|")
    for count in sorted({c for _, c in times}):
        parse = times["ParseSeedFile_RapidJSONDefault", count]
        iterative = times["ParseSeedFile_RapidJSONIterative", count]
        load = times["LoadSeedFileIntoLibrary", count]
        empty = times.get(("LoadSeedFileIntoEmptyLibrary", count), float("nan"))
        print(f"| {count} | {parse:.2f} ms | {iterative:.2f} ms | {load:.2f} ms | "
              f"{load / parse:.2f}x | {empty:.2f} ms | {empty / parse:.2f}x |")


if __name__ == "__main__":
    main()
