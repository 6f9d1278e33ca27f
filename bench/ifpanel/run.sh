#!/usr/bin/env bash
# The controller-drawn panes benchmark under Wine with a warm session, in a private network namespace.
#
#   bench/ifpanel/run.sh [build folder (default build/win)] [runs (default 300)]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/win}" && pwd)
runs=${2:-300}
cmake --build "$build" --target vpxmain_ifpanel_bench >/dev/null
export WINEPREFIX="${WINEPREFIX:-$build/wineprefix}"
netns=(unshare --net)
[ "$(id -u)" -eq 0 ] || netns=(unshare --user --map-root-user --net)
"${netns[@]}" bash -c 'ip link set lo up && "$1" start && trap "\"$1\" stop" EXIT &&
  cd "$4" && "$2" "$3" "$5"' _ \
  "$root/scripts/wine-session" "$root/cmake/wine-run" "$build/bench/ifpanel/vpxmain_ifpanel_bench.exe" \
  "$build" "$runs"
