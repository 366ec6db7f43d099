# Sourced by the start-up scripts (bench-startup.sh, startup-order.sh): the
# app on Qt's offscreen platform with throw-away data folders in "$work", and
# the stand-in service with its demo data, both gone when the script ends.

# Checks that the programs $2... are built ($1 names the caller in errors),
# makes the work folder and points the app's data folders into it.
start_session() {
  who=$1
  shift
  for program in "$@"; do
    [[ -x $program ]] || { echo "$who: $program is not built" >&2; exit 1; }
  done
  work=$(mktemp -d)
  service_pid=
  trap '[[ -z $service_pid ]] || kill "$service_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
  export QT_QPA_PLATFORM=offscreen
  export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
  export VELAMOR_PATHS_DOCUMENTS=$work/documents VELAMOR_PATHS_CACHES=$work/caches
  export VELAMOR_PATHS_DATA=$work/data
}

# Starts the stand-in service $1 and points the app at it.
start_standin() {
  "$1" --port-file "$work/port" >"$work/service.log" 2>&1 &
  service_pid=$!
  for _ in $(seq 100); do
    [[ -s $work/port ]] && break
    sleep 0.1
  done
  [[ -s $work/port ]] || { echo "$who: the stand-in service did not start" >&2; exit 1; }
  export VELAMOR_API_BASE_URL=http://127.0.0.1:$(cat "$work/port")
  export VELAMOR_WEB_BASE_URL=$VELAMOR_API_BASE_URL
}
