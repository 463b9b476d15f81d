#!/usr/bin/env bash
# Runs one Windows program under wine in the prefix made by make_prefix.sh, on a private Xvfb
# display, with a time limit; its exit code is the program's. Wine tests run one at a time (they
# share the prefix's wine server, which is stopped at the end so the next test starts clean).
# Usage: run_in_wine.sh PREFIX SECONDS PROGRAM [ARGUMENTS...]
set -u
source "$(dirname "$0")/wine_env.sh" "$1"
limit=$2
shift 2

[ -f "$READY_STAMP" ] || fail "no wine prefix at $WINEPREFIX: the set-up test winhost_wine_prefix failed or did not run"

scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
  timeout -k 2 20 wineserver -k >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to the file; large enough for a
# 1280 x 720 window at 175 %.
timeout -k 2 "$((limit + 30))" Xvfb -displayfd 3 -screen 0 3200x2000x24 -nolisten tcp 3>"$scratch/display" \
  >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$scratch/display" ] || { cat "$scratch/xvfb.log" >&2; fail "Xvfb did not start"; }
export DISPLAY=":$(head -n1 "$scratch/display")"

timeout -k 5 "$limit" wine "$@"
status=$?
[ $status -eq 124 ] && echo "wine tests: $1 did not finish within $limit s" >&2
exit $status
