#!/usr/bin/env bash
# Writes app/startup.order: the app's own functions that run in its first
# seconds, costliest first, which the build lays out together at the head of
# the code (see CMakeLists.txt). Runs a first launch of the app (fresh data
# folders) under valgrind's call-graph tool against the stand-in service with
# its demo data, in a private session bus with a throw-away keyring as the
# start-up benchmark runs it. Under valgrind the app runs some fifty times
# slower, so the default of 60 s of it covers the first seconds of a launch.
# Run it again when the start-up path changes much; names the code no longer
# has are harmless, new start-up functions just stay where they are.
# Usage: scripts/startup-order.sh [build-dir] (VELAMOR_ORDER_SECONDS, default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${1:-build-bench}
SECONDS_UNDER_VALGRIND=${VELAMOR_ORDER_SECONDS:-60}
APP=$BUILD_DIR/velamor
SERVICE=$BUILD_DIR/tools/standin-service
command -v valgrind >/dev/null || { echo "startup-order: needs valgrind" >&2; exit 1; }
source scripts/standin-session.sh
start_session startup-order "$APP" "$SERVICE"

start_standin "$SERVICE"

dbus-run-session -- bash scripts/with-keyring.sh \
  valgrind --tool=callgrind --demangle=no --dump-instr=no \
  --callgrind-out-file="$work/callgrind.out" \
  "$APP" --seconds "$SECONDS_UNDER_VALGRIND" >"$work/app.log" 2>&1 ||
  { tail -20 "$work/app.log" >&2; exit 1; }

python3 - "$work/callgrind.out" "$(realpath "$APP")" app/startup.order <<'PY'
import collections, re, subprocess, sys

profile, app, out = sys.argv[1:4]
# The app's own functions. Valgrind names the object of code outside the
# ".text" section (the laid-out start-up code itself) "???", so the names are
# checked against the app's symbols rather than trusted by object.
symbols = subprocess.run(["nm", "--defined-only", app], capture_output=True, text=True,
                         check=True).stdout
defined = {f[2] for f in (line.split() for line in symbols.splitlines())
           if len(f) == 3 and f[1] in "tTwW"}
# Names in the profile are compressed: "(id) name" the first time, "(id)" later.
compressed = re.compile(r"^\((\d+)\)(?: (.*))?$")
tables = {"ob": {}, "fn": {}}

def name(kind, text):
    match = compressed.match(text)
    if not match:
        return text
    key, full = match.groups()
    if full is not None:
        tables[kind][key] = full
    return tables[kind].get(key)

cost = collections.Counter()
current_object = current = None
with open(profile) as f:
    for line in f:
        line = line.rstrip("\n")
        if line.startswith("ob="):
            current_object = name("ob", line[3:])
        elif line.startswith("cob="):
            name("ob", line[4:])
        elif line.startswith("cfn="):
            name("fn", line[4:])
        elif line.startswith("fn="):
            current = (current_object, name("fn", line[3:]))
            cost[current] += 0
        elif line[:1].isdigit() and current:
            fields = line.split()
            if len(fields) >= 2:
                cost[current] += int(fields[1])

names = []
for (obj, function), _ in cost.most_common():
    if obj not in (app, "???"):
        continue
    function = re.sub(r"'\d+$", "", function)  # a recursion depth, not a name
    if function in defined and function not in names:
        names.append(function)
with open(out, "w") as f:
    f.write("".join(n + "\n" for n in names))
print(f"startup-order: {len(names)} functions written to {out}")
PY
