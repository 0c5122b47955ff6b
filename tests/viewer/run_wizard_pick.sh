#!/bin/sh
# The wizard's pick end to end: the same clicks picked through the wizard's grid (OK) and
# through the positioning tool (Apply) must give the same points in init.ini. The wizard picks
# for its second data set, the one the viewer shows; the first one, never picked, keeps its
# folder as it was and then serves the tool's run.
set -eu
bin="$1"; clicks="$2"
. "$(dirname "$0")/../support/own_host.sh"
own_host_in_temp "$bin"
"$bin/lx3d-sample" "$work/wizard" >/dev/null
"$bin/lx3d-sample" "$work/tool" >/dev/null

# One run of the viewer on sample $1: the lines on stdin, then the clicks, then the lines of $2.
run() {
  { cat; cat "$clicks"; printf '%b' "$2"; } >"$work/run.script"
  LX3D_PICK_PHOTO="$3" LX3D_PICK_MODEL="$4" "$viewer" --script "$work/run.script"
}

run wizard 'dialog-click 1\nwait 50\nquit\n' '127 1' '129 1' <<END
origin 500000 3000000 0
sample $work/wizard
wizard
wait 50
dialog-text 103 pick
answer path $work/pick.proj
dialog-click 105
dialog-select 106 倾斜摄影
answer path $work/tool/oblique/Data
dialog-click 118
answer path $work/wizard/oblique/Data
dialog-click 118
END
test -f "$work/pick.proj"
test ! -e "$work/tool/oblique/Data/init.ini"

run tool 'dialog-click 3041\nwait 100\nquit\n' 3030 3038 <<END
origin 500000 3000000 0
sample $work/tool
command LoadDozoDavizad
wait 100
dialog-select 3040 0
END

# The points, each number to the millimetre the wizard writes.
points() {
  awk -F'[=,]' '/^(OSG|Ogre)_Position[12]=/ { printf "%s %.3f %.3f %.3f\n", $1, $2, $3, $4 }' "$1" |
    sort
}
points "$work/wizard/oblique/Data/init.ini" >"$work/wizard.points"
points "$work/tool/oblique/Data/init.ini" >"$work/tool.points"
test "$(wc -l <"$work/wizard.points")" -eq 4
diff "$work/wizard.points" "$work/tool.points"
test -f "$work/host/Data/QVZ3DAppLODTerrain.ini"  # the viewer kept its settings in its own host folder
