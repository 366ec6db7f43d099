#!/usr/bin/env bash
# Set-up, the layering, format and clang-tidy checks, a sanitizer build with
# warnings as errors, and every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/check-layers.sh

BUILD_DIR=${VELAMOR_TEST_BUILD_DIR:-build-test}
JOBS=${VELAMOR_JOBS:-$(nproc)}

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELAMOR_SANITIZE=ON \
  -DVELAMOR_BENCHMARKS=ON -DVELAMOR_WERROR=ON -DBUILD_SHARED_LIBS=ON
VELAMOR_JOBS=$JOBS bash scripts/lint.sh "$BUILD_DIR"
cmake --build "$BUILD_DIR" -j "$JOBS"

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
fuzz decode -dict=tests/fuzz/json.dict
FUZZ_ASAN_OPTIONS=detect_leaks=0 fuzz richlabel -timeout=2 -max_len=4096 \
  -dict=tests/fuzz/html.dict
FUZZ_ASAN_OPTIONS=detect_leaks=0 fuzz chatrow -timeout=2 -max_len=32768 -len_control=0 \
  -dict=tests/fuzz/chatrow.dict
FUZZ_ASAN_OPTIONS=detect_leaks=0 fuzz webview -timeout=5 -max_len=65536 -len_control=0 \
  -dict=tests/fuzz/html.dict
fuzz push -dict=tests/fuzz/json.dict -max_len=1024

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
# private session bus with an unlocked keyring of their own.
exec dbus-run-session -- bash scripts/with-keyring.sh \
  "${DATE_SHIFT[@]}" ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300
