#!/bin/sh
# The wizard twice in one run of the viewer, then the tool, on the same roof corners: the three
# init.ini files printed by the script must hold the same four points (to 2 mm: the second
# wizard and the tool pick the tile set as placed by the first file, which the tile geometry
# matches to about 0.2 mm).
set -eu
bin="$1"; script="$2"
. "$(dirname "$0")/../support/own_host.sh"
own_host_in_temp "$bin"
"$bin/lx3d-sample" "$work/sample" >/dev/null
LX3D_WIZARD_WORK="$work" "$viewer" --script "$script" >"$work/out.txt"
test -f "$work/first.proj"
test -f "$work/second.proj"

# "run key x y z" for every point line of each printed file, runs counted from 1.
awk -F'[=,]' '/^file .*\[LODTerrain\]$/ { run++ }
  /^file .*: (OSG|Ogre)_Position[12]=/ { sub(/^.*: /, "", $1); print run, $1, $2, $3, $4 }' \
  "$work/out.txt" >"$work/points.txt"
cat "$work/points.txt"
test "$(awk '$1 == 1' "$work/points.txt" | wc -l)" -eq 4
test "$(awk '$1 == 2' "$work/points.txt" | wc -l)" -eq 4
test "$(awk '$1 == 3' "$work/points.txt" | wc -l)" -eq 4
awk '$1 == 1 { x[$2] = $3; y[$2] = $4; z[$2] = $5; next }
  function off(a, b) { return a - b > 0.002 || b - a > 0.002 }
  off($3, x[$2]) || off($4, y[$2]) || off($5, z[$2]) { print "run " $1 " " $2 " differs"; bad = 1 }
  END { exit bad }' "$work/points.txt"
