#!/usr/bin/env bash
# Installs what the build needs, builds everything in ./build and runs every test and benchmark once.
#   ./test.sh               install, build, test, run each benchmark once with a tiny size
#   ./test.sh --build-only  install and build (run.sh uses this)
set -euo pipefail

cd "$(dirname "$0")"

PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev libqscintilla2-qt6-dev libsqlite3-dev
          libssl-dev libjpeg62-turbo-dev libgtest-dev libbenchmark-dev libgl-dev)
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

build() {
    log "configuring $BUILD_DIR"
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    log "building with $JOBS jobs"
    cmake --build "$BUILD_DIR" -j "$JOBS"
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
build
if [ "${1:-}" = "--build-only" ]; then
    exit 0
fi
run_tests
run_benchmarks
log "all passed"
