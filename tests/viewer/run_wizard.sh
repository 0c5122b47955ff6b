#!/bin/sh
# The wizard driven through the viewer's script commands: the project file on disk must be,
# byte for byte, what the command line writes for the same inputs.
set -eu
bin="$1"; script="$2"
. "$(dirname "$0")/../support/own_host.sh"
own_host_in_temp "$bin"
"$bin/lx3d-sample" "$work/sample" >/dev/null
mkdir -p "$work/city/terrain"
LX3D_WIZARD_WORK="$work" "$viewer" --script "$script"
test -f "$work/city/demo.proj"
mv "$work/city/demo.proj" "$work/wizard.proj"
"$bin/lx3d" project "$work/city/demo.proj" --noindex "$work/sample/model/city.osgb" \
    --terrain "$work/city/terrain" --oblique "$work/sample/oblique/Data" >/dev/null
cmp "$work/wizard.proj" "$work/city/demo.proj"
# No point was picked: the data set keeps its folder as it was.
test ! -e "$work/sample/oblique/Data/init.ini"
