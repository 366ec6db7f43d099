#!/usr/bin/env bash
# Start-up side by side: the app and a bare Qt window of the same size
# (tests/bench/startup), started in turn, each quitting after its first
# paint. Prints the median wall time to first paint and the median peak RSS
# of each, the app's figures as multiples of the bare window's, and how many
# shared libraries each loads. Then both again, in turn, left running for a
# while (VELAMOR_SETTLED_SECONDS, default 3), the app against the stand-in
# service with its demo data: the median RSS of each at that moment (split
# into anonymous memory and mapped files) and the app's as a multiple of the
# bare window's. Runs on Qt's offscreen platform with throw-away data
# folders; scripts/bench.sh calls it with its build folder.
# Usage: scripts/bench-startup.sh [build-dir]
#   (VELAMOR_STARTUP_RUNS, default 21; VELAMOR_SETTLED_RUNS, default 7)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${1:-build-bench}
RUNS=${VELAMOR_STARTUP_RUNS:-21}
SETTLED_RUNS=${VELAMOR_SETTLED_RUNS:-7}
SETTLED_SECONDS=${VELAMOR_SETTLED_SECONDS:-3}
APP=$BUILD_DIR/velamor
BARE=$BUILD_DIR/tests/bench/startup_bare_window
SERVICE=$BUILD_DIR/tools/standin-service
source scripts/standin-session.sh
start_session bench-startup "$APP" "$BARE" "$SERVICE"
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

# The app settled against a live service: the stand-in with its demo data.
start_standin "$SERVICE"

python3 - "$SETTLED_RUNS" "$SETTLED_SECONDS" "$work" "$APP" "$BARE" <<'PY'
import os, shutil, signal, statistics, subprocess, sys, time

runs, seconds, work, app, bare = (int(sys.argv[1]), float(sys.argv[2]), sys.argv[3],
                                  sys.argv[4], sys.argv[5])
programs = {"app": [app], "bare Qt window": [bare, "--stay"]}
keys = ("VmRSS", "RssAnon", "RssFile")

def settled(command):
    # Fresh data folders for every run: each is a first launch.
    for folder in ("config", "cache", "documents", "caches", "data"):
        shutil.rmtree(os.path.join(work, folder), ignore_errors=True)
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(seconds)
    figures = {}
    with open(f"/proc/{process.pid}/status") as f:
        for line in f:
            name, _, value = line.partition(":")
            if name in keys:
                figures[name] = int(value.split()[0])  # KiB
    process.send_signal(signal.SIGKILL)
    process.wait()
    if len(figures) != len(keys):
        sys.exit(f"bench-startup: {command[0]} ended before {seconds} s")
    return figures

figures = {name: {key: [] for key in keys} for name in programs}
for round in range(runs + 1):
    for name, command in programs.items():
        measured = settled(command)
        if round > 0:  # the first round warms the file cache
            for key in keys:
                figures[name][key].append(measured[key])

medians = {name: {key: statistics.median(v) for key, v in f.items()} for name, f in figures.items()}
print(f"\n{'after %g s' % seconds:<16}{'RSS (MiB)':>12}{'anonymous':>12}{'files':>12}")
for name in programs:
    m = medians[name]
    print(f"{name:<16}{m['VmRSS'] / 1024:>12.1f}{m['RssAnon'] / 1024:>12.1f}"
          f"{m['RssFile'] / 1024:>12.1f}")
print(f"app / bare after {seconds:g} s (app against the stand-in service): RSS "
      f"{medians['app']['VmRSS'] / medians['bare Qt window']['VmRSS']:.2f}x "
      f"(medians of {runs} runs each)")
PY
