#!/usr/bin/env bash
# Each way of DockingTrial.exe on an X server of its own, in a copy of the display prefix (build/prefix-x,
# with its virtual desktop, as scripts/run uses it): how many of the slot's pixels the X screen shows red
# (the docked window's colour), and what the X server says of the X drawables the driver named. A tool to
# measure again, on another Wine, whether a docked window of another process is drawn; not a test.
#
#   tests/support/docking-trial/run_trials.sh [build folder (default build/win)]
#   KEEP=1 keeps the X screen of each way (<way>.png) in the work folder it names at the end
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=$(cd "${1:-$root/build/win}" && pwd)
trial="$build/tests/support/docking-trial/DockingTrial.exe"
[ -f "$trial" ] || { echo "DockingTrial.exe is not built" >&2; exit 1; }
[ -f "$root/build/prefix-x/.stamp" ] || { echo "build/prefix-x is missing: run scripts/setup" >&2; exit 1; }
work=$(mktemp -d)
display=:$((150 + RANDOM % 50))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export WINEPREFIX="$work/prefix" WINEDEBUG=-all DISPLAY="$display"
trap 'wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true
      if [ -n "${KEEP:-}" ]; then echo "work folder: $work"; else rm -rf "$work"; fi' EXIT
# Linked, with the files Wine writes copied: the display prefix itself stays as it is.
cp -al "$root/build/prefix-x" "$WINEPREFIX"
for written in "$WINEPREFIX"/*.reg "$WINEPREFIX/drive_c/users"; do
  rm -rf "$written"
  cp -a "$root/build/prefix-x/${written#"$WINEPREFIX"/}" "$written"
done
sleep 1
for way in plain slot-pixel-format both-pixel-format picture; do
  out="$work/$way.txt"
  /usr/lib/wine/wine64 "$trial" host "$way" 3 >"$out" 2>/dev/null &
  host=$!
  for _ in $(seq 300); do grep -q '^ready' "$out" && break; sleep 0.1; done
  read -r _ left top right bottom < <(grep '^slot ' "$out" | tr -d '\r' || echo "slot 0 0 0 0")
  width=$((right - left)) height=$((bottom - top))
  import -display "$display" -window root "$work/$way.png"
  red=$(convert "$work/$way.png" -crop "${width}x${height}+${left}+${top}" +repage -fill black +opaque '#FF0000' \
        -format '%[fx:round(mean*w*h*3)]' info: 2>/dev/null || echo "?")
  wait "$host" || true
  echo "$way: $red of $((width * height)) slot pixels red on the X screen"
  grep -E "X drawable|pixel format" "$out" | tr -d '\r' | while read -r line; do
    echo "  $line"
    id=$(echo "$line" | grep -oE '0x[0-9a-f]+$' || true)
    if [ -n "$id" ] && [ "$id" != "0x0" ]; then
      xwininfo -display "$display" -id "$id" 2>&1 | grep -E "Map State|Width|Height|Absolute upper-left" |
        tr -s ' ' | sed 's/^/    /'
    fi
  done
done
