#!/usr/bin/env bash
# Load of a maximum-size ladder in the ladder editor (host's code-21 post to the line text), under Wine
# with a warm session, in a private network namespace. Prints every load, the median and the maximum.
#
#   bench/ladder-editor-load/run.sh [build folder (default build/win)] [loads (default 20)]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/win}" && pwd)
loads=${2:-20}
cmake --build "$build" --target KelvadraCE Rqd32 ladder_editor_load_bench >/dev/null
export WINEPREFIX="${WINEPREFIX:-$build/wineprefix}"
netns=(unshare --net)
[ "$(id -u)" -eq 0 ] || netns=(unshare --user --map-root-user --net)
"${netns[@]}" bash -c 'ip link set lo up && "$6" start && trap "\"$6\" stop" EXIT && "$1" "$2" "$3" "$4" "$5"' _ \
  "$root/cmake/wine-run" "$build/bench/ladder-editor-load/ladder_editor_load_bench.exe" \
  "Z:$build/bin/DiskOnChip/KelvadraCE/KTR5000/KelvadraCE.exe" "Z:$build/bin/Rqd32.dll" "$loads" \
  "$root/scripts/wine-session"
