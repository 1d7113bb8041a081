#!/usr/bin/env bash
# Installs what the build needs, builds everything in ./build and runs every test and benchmark once.
#   ./test.sh               install, build, test, run each benchmark once with a tiny size
#   ./test.sh --build-only  install and build everything
#   ./test.sh --program-only  install and build the program alone (run.sh uses this)
set -euo pipefail

cd "$(dirname "$0")"

PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev libqscintilla2-qt6-dev libsqlite3-dev
          libssl-dev libjpeg62-turbo-dev libpcre2-dev libgtest-dev libbenchmark-dev libgl-dev)
BUILD_DIR=${KALVENDO_BUILD_DIR:-build}
JOBS=$(nproc)

log() { printf '\n== %s\n' "$*"; }

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    log "installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
        sudo=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update
    "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
}

# A build folder copied or moved from another place still names its old source and build folders
# in its cache; it is configured afresh instead of refusing to build.
forget_moved_build() {
    local cache="$BUILD_DIR/CMakeCache.txt"
    [ -f "$cache" ] || return 0
    local source build
    source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
    build=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$cache")
    if [ "$source" != "$(pwd -P)" ] || [ "$build" != "$(cd "$BUILD_DIR" && pwd -P)" ]; then
        log "$BUILD_DIR was made for another folder; configuring it afresh"
        rm -rf "$cache" "$BUILD_DIR/CMakeFiles"
    fi
}

# $1: the target to build; all of them when empty.
build() {
    forget_moved_build
    log "configuring $BUILD_DIR"
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    log "building ${1:-everything} with $JOBS jobs"
    if [ -n "${1:-}" ]; then
        cmake --build "$BUILD_DIR" -j "$JOBS" --target "$1"
    else
        cmake --build "$BUILD_DIR" -j "$JOBS"
    fi
}

run_tests() {
    log "tests"
    (cd "$BUILD_DIR" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS")
}

run_benchmarks() {
    log "benchmarks (tiny size, one run each)"
    local found=0
    for b in "$BUILD_DIR"/bench/bench_*; do
        [ -f "$b" ] && [ -x "$b" ] || continue
        found=1
        echo "-- $b"
        KALVENDO_BENCH_TINY=1 QT_QPA_PLATFORM=offscreen "$b" --benchmark_min_time=0.01
    done
    [ "$found" -eq 1 ] || echo "no benchmark programs"
}

install_missing
case "${1:-}" in
    --program-only) build kalvendo; exit 0 ;;
    --build-only) build; exit 0 ;;
esac
build
run_tests
run_benchmarks
log "all passed"
