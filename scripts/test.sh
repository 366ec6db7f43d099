#!/usr/bin/env bash
# Set-up, a sanitizer build, and every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/check-layers.sh

BUILD_DIR=${VELAMOR_TEST_BUILD_DIR:-build-test}
JOBS=${VELAMOR_JOBS:-$(nproc)}

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELAMOR_SANITIZE=ON \
  -DVELAMOR_BENCHMARKS=ON
cmake --build "$BUILD_DIR" -j "$JOBS"

# The answer decoder's fuzz target: built with clang in a build of its own and
# run for a bounded time; a crash fails the script.
FUZZ_DIR=${VELAMOR_FUZZ_BUILD_DIR:-build-fuzz}
FUZZ_SECONDS=${VELAMOR_FUZZ_SECONDS:-20}
cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVELAMOR_FUZZ=ON -DVELAMOR_BENCHMARKS=OFF
cmake --build "$FUZZ_DIR" -j "$JOBS" --target fuzz_decode
mkdir -p "$FUZZ_DIR/corpus/decode"
"$FUZZ_DIR/tests/fuzz/fuzz_decode" -max_total_time="$FUZZ_SECONDS" -print_final_stats=0 \
  -dict=tests/fuzz/json.dict -artifact_prefix="$FUZZ_DIR/" \
  "$FUZZ_DIR/corpus/decode" tests/data/fuzz/decode

# The credential store talks to the Secret Service: run the tests inside a
# private session bus with an unlocked keyring of their own.
exec dbus-run-session -- bash scripts/with-keyring.sh \
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300
