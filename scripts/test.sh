#!/usr/bin/env bash
# Set-up, a sanitizer build, and every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

BUILD_DIR=${VELAMOR_TEST_BUILD_DIR:-build-test}
JOBS=${VELAMOR_JOBS:-$(nproc)}

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELAMOR_SANITIZE=ON \
  -DVELAMOR_BENCHMARKS=ON
cmake --build "$BUILD_DIR" -j "$JOBS"

# The credential store talks to the Secret Service: run the tests inside a
# private session bus with an unlocked keyring of their own.
exec dbus-run-session -- bash scripts/with-keyring.sh \
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300
