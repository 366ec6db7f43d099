#!/usr/bin/env bash
# Set-up, a build, the stand-in service with its demo data on 127.0.0.1, and
# the client pointed at it. Without a display the client runs offscreen and
# writes a PNG of its window when it ends (VELAMOR_SECONDS, default 8, or
# Ctrl-C). Extra arguments go to the client.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

BUILD_DIR=${VELAMOR_BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELAMOR_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "${VELAMOR_JOBS:-$(nproc)}" --target velamor-app standin-service

port_file=$(mktemp)
"$BUILD_DIR/tools/standin-service" --port-file "$port_file" > "$BUILD_DIR/standin-service.log" 2>&1 &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true; rm -f "$port_file"' EXIT
for _ in $(seq 100); do
  [[ -s $port_file ]] && break
  sleep 0.1
done
port=$(cat "$port_file")
echo "stand-in service on http://127.0.0.1:$port (log: $BUILD_DIR/standin-service.log)"
export VELAMOR_API_BASE_URL="http://127.0.0.1:$port"
export VELAMOR_WEB_BASE_URL="http://127.0.0.1:$port"

args=()
if [[ -z ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
  mkdir -p out
  args=(--seconds "${VELAMOR_SECONDS:-8}" --screenshot "$PWD/out/velamor-screen.png")
  echo "no display: running offscreen for ${VELAMOR_SECONDS:-8} s"
fi
"$BUILD_DIR/velamor" "${args[@]}" "$@"
