#!/usr/bin/env bash
# run.sh started from another folder: it builds in the project folder, and the program finds a
# command file of the caller's folder, logs on and closes by itself.
set -euo pipefail
project=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/caller"
printf '[ALIAS]\r\nDEMO=embedded:%s\r\n' "$work/demo.kdb" > "$work/home/TNSNAMES.INI"
printf 'CONNECT PLOM PLOM DEMO\r\n' > "$work/caller/cmds.txt"
cd "$work/caller"
KALVENDO_HOME="$work/home" QT_QPA_PLATFORM=offscreen timeout 120 "$project/run.sh" @cmds.txt
[ -f "$work/demo.kdb" ] || { echo "the logon did not reach the database" >&2; exit 1; }
