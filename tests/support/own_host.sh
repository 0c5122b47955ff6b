# Sourced by the test scripts that start the viewer. own_host BIN WORK puts the viewer of BIN
# into WORK/host as if installed there (a hard link, or a copy across file systems, beside a lib
# that is the build's) and sets $viewer to it. Started from there it keeps its LOD settings
# (named from the program's own path) in WORK/host/Data, not in the build's Data folder that
# other tests' viewers read; its QSettings go to WORK/config. own_host_in_temp BIN does the same
# in a new temporary folder, $work, removed when the script exits.
own_host() {
  mkdir -p "$2/host/bin" "$2/config"
  ln -s "$(cd "$1/../lib" && pwd)" "$2/host/lib"
  ln "$1/qvz3d-viewer" "$2/host/bin/qvz3d-viewer" 2>/dev/null ||
    cp -p "$1/qvz3d-viewer" "$2/host/bin/qvz3d-viewer"
  viewer="$2/host/bin/qvz3d-viewer"
  XDG_CONFIG_HOME="$2/config"
  export XDG_CONFIG_HOME
}

own_host_in_temp() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  own_host "$1" "$work"
}
