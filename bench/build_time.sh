#!/usr/bin/env bash
# Times the office build (scripts/build.sh nuridoc nuridoc-setup) of two commits from clean build
# folders, one after the other in the same run, with the compiler cache off:
#   bench/build_time.sh BEFORE [AFTER] [JOBS...]
# AFTER defaults to HEAD, JOBS to the machine's processors. Prints seconds per commit and jobs,
# and the compiler's total time from Ninja's log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
before=$1
after=${2:-HEAD}
shift $(( $# < 2 ? $# : 2 ))
jobs=("$@")
[ ${#jobs[@]} -gt 0 ] || jobs=("$(nproc)")
scratch=$(mktemp -d /tmp/nuridoc-buildtime.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
export CCACHE_DISABLE=1
printf '%-10s %5s %10s %12s\n' commit jobs "wall (s)" "compile (s)"
for j in "${jobs[@]}"; do
  for commit in "$before" "$after"; do
    rm -rf "$scratch/src"
    git -C "$root" worktree add -q --detach "$scratch/src" "$commit"
    # build.sh takes as many jobs as nproc says; OMP_NUM_THREADS is what nproc honours.
    start=$(date +%s.%N)
    OMP_NUM_THREADS=$j BUILD_DIR="$scratch/build" bash "$scratch/src/scripts/build.sh" nuridoc nuridoc-setup >"$scratch/log" 2>&1 \
      || { cat "$scratch/log"; exit 1; }
    end=$(date +%s.%N)
    compile=$(awk 'NR>1{s+=$2-$1}END{printf "%.0f", s/1000}' "$scratch/build/.ninja_log")
    printf '%-10s %5s %10.1f %12s\n' "$(git -C "$root" rev-parse --short "$commit")" "$j" "$(awk -v a="$start" -v b="$end" 'BEGIN{print b-a}')" "$compile"
    git -C "$root" worktree remove --force "$scratch/src"
    rm -rf "$scratch/build"
  done
done
