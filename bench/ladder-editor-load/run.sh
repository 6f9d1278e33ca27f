#!/usr/bin/env bash
# Load of a maximum-size ladder in the ladder editor (host's code-21 post to the line text), under Wine
# with a warm session, in a private network namespace. Prints every load, the median and the maximum.
#
#   bench/ladder-editor-load/run.sh [build folder (default build/win)] [loads (default 20)]
exec "$(dirname "$0")/../ladder-editor-bench.sh" load "$@"
