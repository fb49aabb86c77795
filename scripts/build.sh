#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR), optimised and without debug information:
#   build.sh                the two programs, nuridoc and nuridoc-setup (an office desktop's install)
#   build.sh --tests        everything: the programs, the tests and the benchmarks
#   build.sh TARGET...      the named targets only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
options=(-DCMAKE_BUILD_TYPE=Release)
targets=()
case "${1:-}" in
  --tests) options+=(-DNURIDOC_TESTS=ON) ;;
  "") options+=(-DNURIDOC_TESTS=OFF) ;;
  *) for t in "$@"; do targets+=(--target "$t"); done ;;
esac
cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
