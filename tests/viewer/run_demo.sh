#!/bin/sh
# The positioning demo end to end: make the sample, run the demo script in the viewer with the
# plug-in, and pass when the viewer does (it fails when a check point is off by > 1.5 pixels)
# and the checks were kept as check pairs.
set -eu
bin="$1"; script="$2"
. "$(dirname "$0")/../support/own_host.sh"
own_host_in_temp "$bin"
"$bin/lx3d-sample" "$work/sample" >/dev/null
LX3D_DEMO_SAMPLE="$work/sample" LX3D_DEMO_OUT="$work/out" "$viewer" --script "$script"
test -s "$work/out/before.png" && test -s "$work/out/after.png" && test -s "$work/out/report.json"
grep -q '"pass": true' "$work/out/report.json"
# Every check is a check pair of the placement check too; the saved table holds all ten.
grep -q '"checkPairs": {"count": 10,' "$work/out/report.json"
test "$(wc -l <"$work/out/checkpairs.csv")" -eq 11
