#!/bin/sh
# Runs a command on an X server of its own: own_display.sh COMMAND [ARGS...]
# Tests that show windows each get one, so that ctest can run them side by side: on one shared
# server every window shown takes the keyboard focus from the others (there is no window
# manager), and a test that waits for its window to be active, or sends a key to the focused
# widget, fails whenever another test shows a window at that moment. The server picks a free
# display number itself (-displayfd), so servers started at the same moment never collide.
set -eu
dir=$(mktemp -d "${TMPDIR:-/tmp}/lx3d-display.XXXXXX")
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
stop() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$dir"
}
trap stop EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
# The number is written once the server takes connections.
tries=0
until grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null; do
  if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 600 ]; then
    echo "own_display: Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.1
done
DISPLAY=":$(cat "$dir/display")" "$@"
