#!/usr/bin/env bash
# Clean-up of the wine tests: stops whatever wine still runs in the test prefix.
# Usage: stop_wine.sh PREFIX
set -u
source "$(dirname "$0")/wine_env.sh" "$1"
[ -d "$WINEPREFIX" ] || exit 0
timeout -k 2 30 wineserver -k >/dev/null 2>&1
exit 0
