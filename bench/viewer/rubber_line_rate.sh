#!/bin/sh
# How often the rubber line is redrawn while the mouse moves on: the viewer with the plug-in on
# the sample, a model-side pick whose first point is taken, then a real stream of COUNT pointer
# moves INTERVAL seconds apart (xdotool, on an Xvfb display of its own) over the view. Prints
# the stream's length, the move messages the plug-in got and the redraws it made.
#   bench/viewer/rubber_line_rate.sh BUILD/bin INTERVAL COUNT [SCALE]
# SCALE (default 0.5) is QT_SCALE_FACTOR: under Xvfb the view is rendered in software, and at
# full size a frame takes long enough that Qt merges the moves queued meanwhile.
set -eu
bin="$1"; interval="$2"; count="$3"; scale="${4:-0.5}"
work=$(mktemp -d)
xvfb=""
viewer=""
cleanup() {
  [ -n "$viewer" ] && kill "$viewer" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
"$bin/lx3d-sample" "$work/sample" >/dev/null
cat >"$work/rate.script" <<END
origin 500000 3000000 0
sample $work/sample
command LoadDozoDavizad
wait 100
dialog-select 3040 0
dialog-click 3038
wait 100
camera 499870.2 2999860.5 129 499895.2 2999895.5 9
click world 499895.2 2999895.5 9
wait 8000
quit
END

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
while [ ! -s "$work/display" ]; do sleep 0.1; done
DISPLAY=":$(cat "$work/display")"
export DISPLAY

QT_SCALE_FACTOR="$scale" LD_PRELOAD="$bin/../lib/liblx3d_pick_call_counter.so" \
  "$bin/qvz3d-viewer" --script "$work/rate.script" >"$work/viewer.log" 2>&1 &
viewer=$!
sleep 4  # the scene is loaded and the first point taken

# Short steps to and fro around the middle of the view, where the picked roof is.
x=$(awk -v s="$scale" 'BEGIN { printf "%d", 690 * s }')
y=$(awk -v s="$scale" 'BEGIN { printf "%d", 350 * s }')
moves=""
i=0
while [ "$i" -lt "$count" ]; do
  moves="$moves mousemove $((x + i % 10)) $y sleep $interval"
  i=$((i + 1))
done
start=$(date +%s.%N)
# shellcheck disable=SC2086
xdotool $moves
end=$(date +%s.%N)
wait "$viewer"
viewer=""
counts=$(sed -n 's/^pick-call-counter: //p' "$work/viewer.log")
echo "$count moves every $interval s at scale $scale: stream $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }') s; $counts (picks: move messages + the first click)"
