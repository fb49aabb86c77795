#!/usr/bin/env bash
# The README's first command, scripts/run-demo.sh, on a new build folder: it installs what is
# missing (xdg-utils among it, for the help pages), builds the two programs it runs and nothing
# else (the tests and benchmarks are for scripts/test.sh), prepares demo/ and starts the program.
# Then the office install's build (scripts/build.sh alone), on another new folder: the two
# programs only. Both build without debug information and with the precompiled Qt headers.
# The package manager is a stand-in that reports every package installed, the build is the list of
# commands of the real build graph (Ninja's), and the two programs are stand-ins that record
# how they were started.
# Needs cmake and ninja on the PATH.
# Called with the project folder.
set -euo pipefail
project=$1
scratch=$(mktemp -d /tmp/nuridoc-rundemo.XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

real_cmake=$(command -v cmake)
mkdir -p "$scratch/bin" "$scratch/build/src"
cat >"$scratch/bin/dpkg-query" <<STUB
#!/usr/bin/env bash
echo "\${@: -1}" >>"$scratch/packages"
printf 'install ok installed'
STUB
cat >"$scratch/bin/apt-get" <<STUB
#!/usr/bin/env bash
echo "apt-get \$*" >>"$scratch/apt"
exit 1
STUB
cat >"$scratch/bin/cmake" <<STUB
#!/usr/bin/env bash
if [ "\${1:-}" = "--build" ]; then
  echo "\$*" >>"$scratch/builds"
  dir=\$2
  targets=()
  while [ \$# -gt 0 ]; do
    if [ "\$1" = "--target" ]; then targets+=("\$2"); shift; fi
    shift
  done
  [ \${#targets[@]} -gt 0 ] || targets=(all)
  exec ninja -C "\$dir" -t commands "\${targets[@]}" >>"$scratch/plan"
fi
exec "$real_cmake" "\$@"
STUB
for program in nuridoc nuridoc-setup; do
  cat >"$scratch/build/src/$program" <<STUB
#!/usr/bin/env bash
echo "$program \$* NURIDOC_APPDIR=\${NURIDOC_APPDIR:-}" >>"$scratch/started"
STUB
done
chmod +x "$scratch/bin/"* "$scratch/build/src/"*

# What a build plan must hold: both programs, nothing of the tests, no debug information, and
# the Qt headers precompiled.
check_plan() {
  local what=$1 plan=$2
  grep -q -- "-o src/nuridoc " "$plan" || fail "$what: the program is not built"
  grep -q -- "-o src/nuridoc-setup " "$plan" || fail "$what: the setup tool is not built"
  if grep -qE " (tests|bench)/" "$plan"; then
    fail "$what builds tests or benchmarks ($(grep -cE ' (tests|bench)/' "$plan") of $(wc -l <"$plan") steps)"
  fi
  if grep -E -- "-o [^ ]+\.o " "$plan" | grep -qE -- " -g[0-9]? "; then
    fail "$what compiles with debug information"
  fi
  grep -q -- "cmake_pch.hxx.gch" "$plan" || fail "$what does not precompile the Qt headers"
}
PATH="$scratch/bin:$PATH" BUILD_DIR="$scratch/build" NURIDOC_APPDIR="$scratch/demo" \
  bash "$project/scripts/run-demo.sh" >"$scratch/out" 2>&1 || { cat "$scratch/out"; fail "run-demo.sh failed"; }

grep -qx "xdg-utils" "$scratch/packages" || fail "deps.sh does not ask for xdg-utils"
[ ! -e "$scratch/apt" ] || fail "packages were installed although every one is there: $(cat "$scratch/apt")"
[ "$(wc -l <"$scratch/builds")" -eq 1 ] || fail "built $(wc -l <"$scratch/builds") times"
check_plan "run-demo.sh" "$scratch/plan"
expected="nuridoc-setup --appdir $scratch/demo --demo NURIDOC_APPDIR=$scratch/demo
nuridoc  NURIDOC_APPDIR=$scratch/demo"
[ "$(cat "$scratch/started")" = "$expected" ] || fail "started: $(cat "$scratch/started")"
echo "run-demo.sh builds $(wc -l <"$scratch/plan") steps, none of the tests or benchmarks"

# The office install: scripts/deps.sh && scripts/build.sh.
rm -f "$scratch/plan" "$scratch/builds"
PATH="$scratch/bin:$PATH" BUILD_DIR="$scratch/office-build" \
  bash "$project/scripts/build.sh" >"$scratch/out" 2>&1 || { cat "$scratch/out"; fail "build.sh failed"; }
[ "$(wc -l <"$scratch/builds")" -eq 1 ] || fail "build.sh built $(wc -l <"$scratch/builds") times"
check_plan "build.sh" "$scratch/plan"
echo "build.sh builds $(wc -l <"$scratch/plan") steps, none of the tests or benchmarks"
