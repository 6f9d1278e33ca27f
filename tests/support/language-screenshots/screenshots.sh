#!/usr/bin/env bash
# The pendant's screen in each of its 22 languages against the simulator's demo, under Xvfb and a Wine
# virtual desktop, and one sheet of them: build/screenshots/languages.png (the single pictures stay in
# build/screenshots/languages/). The pendant and the simulator run inside a private network namespace on
# loopback only.
#
#   tests/support/language-screenshots/screenshots.sh [build folder (default build/win)]
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=$(cd "${1:-$root/build/win}" && pwd)
cmake --build "$build" --target VpxMain WindowProbe >/dev/null
shots="$root/build/screenshots/languages"
rm -rf "$shots"
mkdir -p "$shots"

# The languages by number with the code of their file names, from the pendant's language table.
languages=$(sed -n 's/^ *LANGUAGE_ROW(\([0-9]*\), [^,]*, u"\([A-Z]*\)".*/\1:\2/p' "$root/ui/base/portable/LanguageText.cpp")
[ "$(echo "$languages" | wc -w)" -eq 22 ] || { echo "screenshots.sh: the language table was not read" >&2; exit 1; }

# A prefix copy of our own, so that this run never ends another run's Wine session.
status=0
prefix=$(mktemp -d)
cp -a "$root/build/prefix-x/." "$prefix/"
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1440x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() { kill "$xvfb" 2>/dev/null || true; rm -rf "$prefix"; }
trap cleanup EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

netns=(unshare --net)
[ "$(id -u)" -eq 0 ] || netns=(unshare --user --map-root-user --net)
# shellcheck disable=SC2086 # one argument per language
WINEPREFIX="$prefix" DISPLAY=":$display" "${netns[@]}" sh -c 'ip link set lo up && exec "$@"' languages \
  python3 "$root/tests/support/language-screenshots/shoot.py" "$build" "$shots" $languages || status=$?

montage -label '%t' "$shots"/*.png -tile 6x -geometry 480x420+4+4 \
  -font /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf -pointsize 18 \
  "$root/build/screenshots/languages.png"
echo "screenshots: $shots and $root/build/screenshots/languages.png"
exit $status
