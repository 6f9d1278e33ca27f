#!/usr/bin/env bash
# Screenshots of the message line, the open message list, the status strip and the controller's error
# dialog, under Xvfb and a Wine virtual desktop, driven by the controller simulator (loopback only):
# build/screenshots/messages-{line,list,strip,error}.png.
#
#   tests/support/message-screenshots/screenshots.sh [build folder (default build/win)]
# Run it inside a private network namespace (unshare --net, lo up), as the scenarios are.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=$(cd "${1:-$root/build/win}" && pwd)
cmake --build "$build" --target VpxMain WindowProbe >/dev/null
mkdir -p "$root/build/screenshots"

export WINEPREFIX="$build/wineprefix-x" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if ! cmp -s "$root/build/prefix-x/.stamp" "$WINEPREFIX/.stamp" 2>/dev/null; then
  rm -rf "$WINEPREFIX" && mkdir -p "$WINEPREFIX" && cp -a "$root/build/prefix-x/." "$WINEPREFIX/"
fi
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
cleanup() { wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; }
trap cleanup EXIT
sleep 1
wineserver -p </dev/null >/dev/null 2>&1 || true
/usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1
python3 "$(dirname "$0")/shoot.py" "$build" "$root/build/screenshots"
