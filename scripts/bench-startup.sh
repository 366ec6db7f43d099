#!/usr/bin/env bash
# Start-up side by side: the app and a bare Qt window of the same size
# (tests/bench/startup), started in turn, each quitting after its first
# paint. Prints the median wall time to first paint and the median peak RSS
# of each, the app's figures as multiples of the bare window's, and how many
# shared libraries each loads. Runs on Qt's offscreen platform with
# throw-away data folders; scripts/bench.sh calls it with its build folder.
# Usage: scripts/bench-startup.sh [build-dir]   (VELAMOR_STARTUP_RUNS, default 21)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${1:-build-bench}
RUNS=${VELAMOR_STARTUP_RUNS:-21}
APP=$BUILD_DIR/velamor
BARE=$BUILD_DIR/tests/bench/startup_bare_window
for program in "$APP" "$BARE"; do
  [[ -x $program ]] || { echo "bench-startup: $program is not built" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export VELAMOR_PATHS_DOCUMENTS=$work/documents VELAMOR_PATHS_CACHES=$work/caches
export VELAMOR_PATHS_DATA=$work/data
# No service: requests fail at once and do not touch the first paint.
export VELAMOR_API_BASE_URL=http://127.0.0.1:9

python3 - "$RUNS" "$work" "$APP" "$BARE" <<'PY'
import os, statistics, subprocess, sys, time

runs, work, app, bare = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
programs = {"app": [app, "--quit-after-first-paint"], "bare Qt window": [bare]}

def run(command, env=None):
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=env)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"bench-startup: {command[0]} ended with status {status}")
    return elapsed, usage.ru_maxrss  # seconds, KiB

def libraries(command):
    log = os.path.join(work, "ld")
    env = dict(os.environ, LD_DEBUG="files", LD_DEBUG_OUTPUT=log)
    run(command, env)
    names = set()
    for name in os.listdir(work):
        if name.startswith("ld."):
            with open(os.path.join(work, name), errors="replace") as f:
                for line in f:
                    if "file=" in line and ("needed by" in line or "dynamically loaded by" in line):
                        names.add(line.split("file=")[1].split()[0])
            os.remove(os.path.join(work, name))
    return len(names)

figures = {name: ([], []) for name in programs}
for round in range(runs + 1):
    for name, command in programs.items():
        elapsed, rss = run(command)
        if round > 0:  # the first round warms the file cache
            figures[name][0].append(elapsed)
            figures[name][1].append(rss)

medians = {name: (statistics.median(t), statistics.median(r)) for name, (t, r) in figures.items()}
print(f"{'program':<16}{'first paint (ms)':>18}{'peak RSS (MiB)':>16}{'libraries':>11}")
for name, command in programs.items():
    t, r = medians[name]
    print(f"{name:<16}{t * 1000:>18.1f}{r / 1024:>16.1f}{libraries(command):>11}")
(t_app, r_app), (t_bare, r_bare) = medians["app"], medians["bare Qt window"]
print(f"app / bare: first paint {t_app / t_bare:.2f}x, peak RSS {r_app / r_bare:.2f}x "
      f"(medians of {runs} runs each)")
PY
