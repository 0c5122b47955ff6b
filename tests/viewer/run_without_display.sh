#!/bin/sh
# The viewer where it cannot draw: without OpenGL (Qt's offscreen platform) and without any
# display it says what is missing and exits with status 1, never with a crash.
bin=$1
fail=0
expect() {  # expect DESCRIPTION TEXT command...
  what=$1 text=$2
  shift 2
  out=$("$@" 2>&1)
  status=$?
  if [ "$status" -ne 1 ] || ! printf '%s' "$out" | grep -q "$text"; then
    echo "$what: exit status $status, expected 1 and \"$text\"; it said:"
    printf '%s\n' "$out"
    fail=1
  fi
}
expect "offscreen" "无法创建 OpenGL 视图" env QT_QPA_PLATFORM=offscreen "$bin/qvz3d-viewer" --no-plugin
expect "no display" "没有可用的显示" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/qvz3d-viewer" --no-plugin
exit $fail
