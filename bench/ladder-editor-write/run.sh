#!/usr/bin/env bash
# Write of a maximum-size ladder from the ladder editor (the write item clicked to the save request at
# the host), under Wine with a warm session, in a private network namespace. Prints every write, the
# median and the maximum.
#
#   bench/ladder-editor-write/run.sh [build folder (default build/win)] [writes (default 20)]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/win}" && pwd)
writes=${2:-20}
cmake --build "$build" --target KelvadraCE Rqd32 ladder_editor_write_bench >/dev/null
export WINEPREFIX="${WINEPREFIX:-$build/wineprefix}"
netns=(unshare --net)
[ "$(id -u)" -eq 0 ] || netns=(unshare --user --map-root-user --net)
"${netns[@]}" bash -c 'ip link set lo up && "$6" start && trap "\"$6\" stop" EXIT && "$1" "$2" "$3" "$4" "$5"' _ \
  "$root/cmake/wine-run" "$build/bench/ladder-editor-write/ladder_editor_write_bench.exe" \
  "Z:$build/bin/DiskOnChip/KelvadraCE/KTR5000/KelvadraCE.exe" "Z:$build/bin/Rqd32.dll" "$writes" \
  "$root/scripts/wine-session"
