#!/usr/bin/env bash
# A short tour of lx3d on a data set made in a temporary folder: how the data set is
# positioned before and after `locate`, then a project that lists it.
set -euo pipefail

lx3d=${1:?usage: cli/demo.sh PATH/TO/lx3d}
if [ ! -x "$lx3d" ]; then
  echo "demo: $lx3d is not an executable program" >&2
  exit 1
fi
lx3d=$(cd "$(dirname "$lx3d")" && pwd)/$(basename "$lx3d")

work=$(mktemp -d "${TMPDIR:-/tmp}/lx3d-demo.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'echo "demo: failed at line $LINENO: $BASH_COMMAND" >&2' ERR

# The demo's folder is drive D: of the Windows paths the files hold.
export LX3D_DRIVES="D:=$work"

step() { printf '\n== %s\n' "$*"; }
expect() {  # expect TEXT FILE: stop loudly when the output lacks what the demo relies on
  if ! grep -qF -- "$1" "$2"; then
    echo "demo: expected \"$1\" in the output above" >&2
    exit 1
  fi
}

mkdir -p "$work/city/oblique/tiles/Data/Tile_000_000" "$work/city/models" "$work/city/terrain"
cat >"$work/city/oblique/metadata.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<ModelMetadata version="1">
	<SRS>EPSG:4547</SRS>
	<SRSOrigin>512345.5,3412345.25,40</SRSOrigin>
</ModelMetadata>
XML
touch "$work/city/models/district.z3dx" "$work/city/models/landmarks.z3dx"
cd "$work/city"

step "lx3d show oblique/tiles  (no init.ini yet: the origin of ../metadata.xml places it)"
"$lx3d" show oblique/tiles --map 10,20,0 | tee "$work/out"
expect "source:       metadata.xml" "$work/out"

step "lx3d locate oblique/tiles with two point pairs"
"$lx3d" locate oblique/tiles --photo1 0,0,0 --model1 512345.5,3412345.25,40 \
  --photo2 100,0,0 --model2 512345.5,3412445.25,40
sed 's/\r$//' oblique/tiles/init.ini

step "lx3d show oblique/tiles --json  (a quarter turn; the point 100,0,0 lands on model point 2)"
"$lx3d" show oblique/tiles --json --map 100,0,0 | tee "$work/out"
expect '"source": "init.ini"' "$work/out"
expect '"registered": true' "$work/out"

step "lx3d project demo.proj"
"$lx3d" project demo.proj --index models/district.z3dx --noindex models/landmarks.z3dx \
  --terrain terrain --oblique oblique/tiles
sed 's/\r$//' demo.proj | tee "$work/out"
expect "OSGBLOD=oblique\\tiles" "$work/out"

step "a usage error: exit status 2, nothing written"
status=0
"$lx3d" locate oblique/tiles --photo1 1,2 --model1 0,0,0 2>"$work/err" || status=$?
head -n 1 "$work/err"
if [ "$status" -ne 2 ]; then
  echo "demo: expected exit status 2, got $status" >&2
  exit 1
fi

printf '\ndemo: done\n'
