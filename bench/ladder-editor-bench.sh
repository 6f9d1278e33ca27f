#!/usr/bin/env bash
# What the ladder editor's benchmarks share: the editor, the control and the timing program built, one warm
# Wine session in a private network namespace, and the timing program run against the editor the given
# number of times.
#
#   bench/ladder-editor-bench.sh load|write [build folder (default build/win)] [count (default 20)]
set -euo pipefail
kind=${1:?load or write}
case "$kind" in load | write) ;; *) echo "load or write, not $kind" >&2; exit 2 ;; esac
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${2:-$root/build/win}" && pwd)
count=${3:-20}
bench=ladder_editor_${kind}_bench
cmake --build "$build" --target KelvadraCE Rqd32 "$bench" >/dev/null
export WINEPREFIX="${WINEPREFIX:-$build/wineprefix}"
netns=(unshare --net)
[ "$(id -u)" -eq 0 ] || netns=(unshare --user --map-root-user --net)
"${netns[@]}" bash -c 'ip link set lo up && "$6" start && trap "\"$6\" stop" EXIT && "$1" "$2" "$3" "$4" "$5"' _ \
  "$root/cmake/wine-run" "$build/bench/ladder-editor-$kind/$bench.exe" \
  "Z:$build/bin/DiskOnChip/KelvadraCE/KTR5000/KelvadraCE.exe" "Z:$build/bin/Rqd32.dll" "$count" \
  "$root/scripts/wine-session"
