#!/bin/sh
# Registers the control in the test prefix and runs a script session against it with cscript.
#   cscript-session.sh <wine-run> <bin folder> <script>
run=$1
bin=$2
script=$3
"$run" regsvr32 /s "Z:$bin/Rqd32.dll" || exit 1
"$run" cscript //nologo "Z:$script"
