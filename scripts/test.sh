#!/usr/bin/env bash
# Set-up, the layering and format checks, a sanitizer build with warnings as
# errors, clang-tidy, the fuzz targets, and every test through CTest. Each
# phase's time is printed as it ends, and all of them once more at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

PHASES=()
phase_start=$SECONDS
# Ends the phase that began at the last call (or at the start).
phase_done() {
  local took=$((SECONDS - phase_start))
  PHASES+=("$(printf '%-22s %5d s' "$1" "$took")")
  echo "test.sh: phase $1 took ${took} s"
  phase_start=$SECONDS
}

bash scripts/setup.sh
phase_done set-up
bash scripts/check-layers.sh

BUILD_DIR=${VELAMOR_TEST_BUILD_DIR:-build-test}
JOBS=${VELAMOR_JOBS:-$(nproc)}

# Line tables are what the sanitizers' reports need of the debugging data;
# the full data would make the build a fifth slower.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DVELAMOR_SANITIZE=ON -DVELAMOR_BENCHMARKS=ON -DVELAMOR_WERROR=ON -DBUILD_SHARED_LIBS=ON
VELAMOR_TIDY=off bash scripts/lint.sh "$BUILD_DIR"
phase_done "configure, format"
cmake --build "$BUILD_DIR" -j "$JOBS"
phase_done "sanitizer build"
# clang-tidy reads what changed since the last whole pass (scripts/lint.sh,
# .ci/tidy-base), which it finds in the build's dependency records.
VELAMOR_JOBS=$JOBS bash scripts/lint.sh "$BUILD_DIR"
phase_done clang-tidy

# The fuzz targets, built with clang in a build of their own and each run for
# a bounded time; a crash, or an input slower than its time limit, fails the
# script. The answer decoder; the rich label's layout and a chat text's row
# (with a time limit per input, so that slowness is found as well as crashes;
# the row's inputs long enough to pass every cap on text); the web view's
# script removal, layout of hostile pages (inputs of up to 64 kB from the
# start, so that long sheets, rows and lists are reached) and link
# resolution; the reading of a remote notification's payload. (Qt and fontconfig keep their caches until
# the process ends, so the targets that lay out text do not count leaks.)
# An input found slower than its time limit is run once more on its own
# before it fails the script: a machine busy with other work can make any
# input slow once.
FUZZ_DIR=${VELAMOR_FUZZ_BUILD_DIR:-build-fuzz}
FUZZ_SECONDS=${VELAMOR_FUZZ_SECONDS:-20}
cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG" \
  -DCMAKE_CXX_COMPILER=clang++ -DVELAMOR_FUZZ=ON -DVELAMOR_BENCHMARKS=OFF
cmake --build "$FUZZ_DIR" -j "$JOBS" --target fuzz_decode fuzz_richlabel fuzz_chatrow \
  fuzz_webview fuzz_push
fuzz() {
  local name=$1
  shift
  local limit=()
  for arg in "$@"; do
    if [[ $arg == -timeout=* ]]; then limit=("$arg"); fi
  done
  mkdir -p "$FUZZ_DIR/corpus/$name"
  rm -f "$FUZZ_DIR/$name-timeout-"*
  if QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="${FUZZ_ASAN_OPTIONS:-}" \
    "$FUZZ_DIR/tests/fuzz/fuzz_$name" -max_total_time="$FUZZ_SECONDS" -print_final_stats=0 \
    -artifact_prefix="$FUZZ_DIR/$name-" "$@" \
    "$FUZZ_DIR/corpus/$name" "tests/data/fuzz/$name"; then
    return 0
  fi
  local slow=("$FUZZ_DIR/$name-timeout-"*)
  if [[ ! -e ${slow[0]} ]]; then
    return 1  # a crash, a leak or a broken invariant
  fi
  for unit in "${slow[@]}"; do
    echo "fuzz_$name: $unit was slower than its limit; running it once more on its own"
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="${FUZZ_ASAN_OPTIONS:-}" \
      "$FUZZ_DIR/tests/fuzz/fuzz_$name" "${limit[@]}" "$unit" || return 1
    rm -f "$unit"
  done
}
phase_done "fuzz build"
fuzz decode -dict=tests/fuzz/json.dict
FUZZ_ASAN_OPTIONS=detect_leaks=0 fuzz richlabel -timeout=2 -max_len=4096 \
  -dict=tests/fuzz/html.dict
FUZZ_ASAN_OPTIONS=detect_leaks=0 fuzz chatrow -timeout=2 -max_len=32768 -len_control=0 \
  -dict=tests/fuzz/chatrow.dict
FUZZ_ASAN_OPTIONS=detect_leaks=0 fuzz webview -timeout=5 -max_len=65536 -len_control=0 \
  -dict=tests/fuzz/html.dict
fuzz push -dict=tests/fuzz/json.dict -max_len=1024
phase_done "fuzz runs"

# VELAMOR_TEST_DATE_SHIFT (e.g. +365d) moves the tests' wall clock by that
# much; the monotonic clock, which times waits, is left alone.
DATE_SHIFT=()
if [[ -n ${VELAMOR_TEST_DATE_SHIFT:-} ]]; then
  # The preload comes before the sanitizer's runtime, also for the listing
  # of each executable's tests.
  DATE_SHIFT=(env FAKETIME_DONT_FAKE_MONOTONIC=1 ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0
    faketime -f "$VELAMOR_TEST_DATE_SHIFT")
fi

# The credential store talks to the Secret Service: run the tests inside a
# private session bus with an unlocked keyring of their own. CTest's closing
# line is written again after the phases' times, so that it stays the last.
CTEST_LOG="$BUILD_DIR/ctest-output.log"
status=0
dbus-run-session -- bash scripts/with-keyring.sh \
  "${DATE_SHIFT[@]}" ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300 \
  2>&1 | tee "$CTEST_LOG" || status=$?
phase_done tests
echo "test.sh: the phases' times"
printf '  %s\n' "${PHASES[@]}"
printf '  %-22s %5d s\n' total "$SECONDS"
grep -E '^[0-9]+% tests passed' "$CTEST_LOG" | tail -n1 || true
exit "$status"
