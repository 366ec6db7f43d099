#!/usr/bin/env bash
# Set-up, a release build of the benchmarks, every benchmark in turn, then
# the start-up beside a bare Qt window (scripts/bench-startup.sh).
# The store's benchmark reads the Secret Service, so all of them run inside a
# private session bus with a throw-away keyring, as the tests do. Extra
# arguments go to each benchmark (e.g. --benchmark_filter=GetRings).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

BUILD_DIR=${VELAMOR_BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELAMOR_BENCHMARKS=ON >/dev/null
cmake --build "$BUILD_DIR" -j "${VELAMOR_JOBS:-$(nproc)}" \
  --target bench_decode bench_render bench_signing bench_store bench_transport bench_memory \
  bench_conversation bench_destiny bench_hostile standin-service velamor-app startup_bare_window

export VELAMOR_BENCH_BUILD="$BUILD_DIR"
exec dbus-run-session -- bash scripts/with-keyring.sh bash -c '
  for bench in "$VELAMOR_BENCH_BUILD"/tests/bench/bench_*; do
    [[ -f $bench && -x $bench ]] || continue
    echo "== ${bench##*/}"
    QT_QPA_PLATFORM=offscreen "$bench" "$@"
  done
  echo "== start-up"
  bash scripts/bench-startup.sh "$VELAMOR_BENCH_BUILD"' _ "$@"
