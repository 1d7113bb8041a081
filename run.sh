#!/usr/bin/env bash
# Installs what is missing, builds, and starts KALVENDO; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"

./test.sh --build-only

# --- Program folder and demo database -------------------------------------------
# The program folder (MONITOR.INI, instance.txt, the macro file) and the embedded
# demo database are prepared here once they exist; until then the program starts
# from its build folder.
# ---------------------------------------------------------------------------------

exec "${KALVENDO_BUILD_DIR:-build}/kalvendo" "$@"
