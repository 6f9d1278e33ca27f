#!/usr/bin/env bash
# Write of a maximum-size ladder from the ladder editor (the write item clicked to the save request at
# the host), under Wine with a warm session, in a private network namespace. Prints every write, the
# median and the maximum.
#
#   bench/ladder-editor-write/run.sh [build folder (default build/win)] [writes (default 20)]
exec "$(dirname "$0")/../ladder-editor-bench.sh" write "$@"
