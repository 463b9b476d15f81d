# Sourced by the wine test scripts: one throw-away wine prefix per build folder, quiet wine, and
# none of wine's helpers that would install runtimes, write desktop menus or open a debugger.
export WINEPREFIX="$1"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe,winedbg.exe=d"
export WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY
READY_STAMP="$WINEPREFIX/.quillora-ready"

fail() {
  echo "wine tests: $*" >&2
  exit 1
}
