#!/usr/bin/env bash
# Set-up of the wine tests: makes a fresh wine prefix at PREFIX (wineboot -i, once per test run)
# and marks it ready. Fails with a message, never hangs: every wine call has a time limit.
# Usage: make_prefix.sh PREFIX
set -u
source "$(dirname "$0")/wine_env.sh" "$1"

command -v wine >/dev/null || fail "wine is not installed (scripts/install-deps.sh installs it)"
command -v wineboot >/dev/null || fail "wineboot is not installed (scripts/install-deps.sh installs wine)"
command -v Xvfb >/dev/null || fail "Xvfb is not installed (scripts/install-deps.sh installs xvfb)"

timeout -k 5 20 wineserver -k >/dev/null 2>&1
rm -rf "$WINEPREFIX"
mkdir -p "$(dirname "$WINEPREFIX")"
started=$SECONDS
# A failure shows wine's own words too: a rerun would overwrite the log.
fail_with_log() {
  tail -n 30 "$WINEPREFIX.log" >&2
  fail "$@"
}
timeout -k 5 180 wineboot -i >"$WINEPREFIX.log" 2>&1
status=$?
[ $status -eq 124 ] && fail_with_log "wineboot -i did not finish within 180 s (log: $WINEPREFIX.log)"
[ $status -ne 0 ] && fail_with_log "wineboot -i failed with $status (log: $WINEPREFIX.log)"
# Without a window manager on Xvfb, wine would wait 2 s for one at every show and hide of a
# managed window; unmanaged windows behave the same for the tests without that wait.
timeout -k 5 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$WINEPREFIX.log" 2>&1 \
  || fail_with_log "cannot write the wine registry (log: $WINEPREFIX.log)"
# the registry reaches the disk when the server has written it out
timeout -k 5 60 wineserver -w || fail "wineserver did not settle after wineboot"
[ -f "$WINEPREFIX/system.reg" ] || fail "wineboot made no registry in $WINEPREFIX (log: $WINEPREFIX.log)"
touch "$READY_STAMP"
echo "wine prefix ready in $((SECONDS - started)) s: $WINEPREFIX"
