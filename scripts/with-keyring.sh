#!/usr/bin/env bash
# Runs a command with a throw-away, unlocked Secret Service keyring on the
# current session bus. Used by the test command inside dbus-run-session.
#
# gnome-keyring-daemon reads the login keyring's password from stdin; with an
# empty password it does not create the keyring and falls back to a GUI
# prompt, so a fixed throw-away password is piped in. The keyring lives in a
# temporary XDG_DATA_HOME that is removed afterwards.
set -euo pipefail
export XDG_DATA_HOME
XDG_DATA_HOME=$(mktemp -d)
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
if command -v gnome-keyring-daemon >/dev/null 2>&1; then
  eval "$(printf 'throwaway-test-keyring' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
else
  echo "with-keyring: gnome-keyring-daemon not found; the Secret Service is unavailable" >&2
fi
"$@"
