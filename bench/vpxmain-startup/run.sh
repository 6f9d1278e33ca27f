#!/usr/bin/env bash
# Start-up of VpxMain.exe to its window shown, under Wine with a warm session, in a private network
# namespace (the pendant only ever talks to loopback addresses). Prints every run, the median and the
# maximum.
#
#   bench/vpxmain-startup/run.sh [build folder (default build/win)] [runs (default 10)]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/win}" && pwd)
runs=${2:-10}
cmake --build "$build" --target VpxMain vpxmain_startup_bench >/dev/null
export WINEPREFIX="${WINEPREFIX:-$build/wineprefix}"
# The Wine session starts inside the namespace: its server makes the programs' sockets. One run first
# so that the session, the disk cache and the fonts are warm.
netns=(unshare --net)
[ "$(id -u)" -eq 0 ] || netns=(unshare --user --map-root-user --net)
"${netns[@]}" bash -c 'ip link set lo up && "$5" start && trap "\"$5\" stop" EXIT &&
  "$1" "$2" "$3" 1 >/dev/null && "$1" "$2" "$3" "$4"' _ \
  "$root/cmake/wine-run" "$build/bench/vpxmain-startup/vpxmain_startup_bench.exe" "Z:${build//\//\\}\\bin\\VpxMain.exe" "$runs" "$root/scripts/wine-session"
