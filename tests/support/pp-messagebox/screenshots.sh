#!/usr/bin/env bash
# Screenshots of the pendant message box in each of its modes, under Xvfb and a Wine virtual desktop:
# build/screenshots/pp-messagebox-<mode>-<language>.png (the box alone).
#
#   tests/support/pp-messagebox/screenshots.sh [build folder (default build/win)]
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=$(cd "${1:-$root/build/win}" && pwd)
cmake --build "$build" --target PpMessageBoxShow WindowProbe >/dev/null
out="$root/build/screenshots"
mkdir -p "$out"

# A prefix of our own with the X11 driver and the virtual desktop, copied from the set-up's template.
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

probe="$build/tests/support/window-probe/WindowProbe.exe"
show="$build/tests/support/pp-messagebox/PpMessageBoxShow.exe"
for shot in 1:1 2:1 3:1 0x1001:0 0x1001:1 0x1002:0 0x1002:1 0x1004:1 0x1005:0; do
  mode=${shot%%:*} language=${shot##*:}
  /usr/lib/wine/wine64 "$show" "$mode" "$language" </dev/null >/dev/null 2>&1 &
  pid=$!
  # The box of modes 1 to 3 is titled "Pendant Information"; the others keep the resource's caption.
  info=$(/usr/lib/wine/wine64 "$probe" find "Pendant Information" 10000 2>/dev/null || true)
  sleep 1
  rect=$(printf '%s' "$info" | python3 -c 'import json,sys; r=json.load(sys.stdin)["rect"]; print("%dx%d+%d+%d" % (r[2]-r[0], r[3]-r[1], r[0], r[1]))' 2>/dev/null || echo "")
  file="$out/pp-messagebox-$mode-$language.png"
  if [ -n "$rect" ]; then
    import -window root png:- | convert png:- -crop "$rect" +repage "$file"
  else
    import -window root png:- | convert png:- "$file"
  fi
  echo "$file"
  # The layout window's "close" message ends the box in every mode.
  hwnd=$(printf '%s' "$info" | python3 -c 'import json,sys; print(json.load(sys.stdin)["hwnd"])' 2>/dev/null || echo 0)
  [ "$hwnd" != 0 ] && /usr/lib/wine/wine64 "$probe" post "$hwnd" $((0x8143)) 0 0 >/dev/null 2>&1 || true
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
