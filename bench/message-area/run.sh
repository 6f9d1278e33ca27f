#!/usr/bin/env bash
# The message-area benchmark under Wine with a warm session, in a private network namespace.
#
#   bench/message-area/run.sh [build folder (default build/win)] [runs (default 50)] [scroll seconds (default 60)]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/win}" && pwd)
runs=${2:-50}
seconds=${3:-60}
cmake --build "$build" --target vpxmain_message_area_bench >/dev/null
export WINEPREFIX="${WINEPREFIX:-$build/wineprefix}"
netns=(unshare --net)
[ "$(id -u)" -eq 0 ] || netns=(unshare --user --map-root-user --net)
"${netns[@]}" bash -c 'ip link set lo up && "$1" start && trap "\"$1\" stop" EXIT &&
  cd "$4" && "$2" "$3" packets "$5" && "$2" "$3" scroll "$6"' _ \
  "$root/scripts/wine-session" "$root/cmake/wine-run" "$build/bench/message-area/vpxmain_message_area_bench.exe" \
  "$build" "$runs" "$seconds"
