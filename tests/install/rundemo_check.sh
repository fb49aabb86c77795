#!/usr/bin/env bash
# The README's first command, scripts/run-demo.sh, on a new build folder: it installs what is
# missing (xdg-utils among it, for the help pages), builds the two programs it runs and nothing
# else (the tests and benchmarks are for scripts/test.sh), prepares demo/ and starts the program.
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
  targets=()
  while [ \$# -gt 0 ]; do
    if [ "\$1" = "--target" ]; then targets+=("\$2"); shift; fi
    shift
  done
  [ \${#targets[@]} -gt 0 ] || targets=(all)
  exec ninja -C "$scratch/build" -t commands "\${targets[@]}" >>"$scratch/plan"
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

PATH="$scratch/bin:$PATH" BUILD_DIR="$scratch/build" NURIDOC_APPDIR="$scratch/demo" \
  bash "$project/scripts/run-demo.sh" >"$scratch/out" 2>&1 || { cat "$scratch/out"; fail "run-demo.sh failed"; }

grep -qx "xdg-utils" "$scratch/packages" || fail "deps.sh does not ask for xdg-utils"
[ ! -e "$scratch/apt" ] || fail "packages were installed although every one is there: $(cat "$scratch/apt")"
[ "$(wc -l <"$scratch/builds")" -eq 1 ] || fail "built $(wc -l <"$scratch/builds") times"
grep -q -- "-o src/nuridoc " "$scratch/plan" || fail "the program is not built"
grep -q -- "-o src/nuridoc-setup " "$scratch/plan" || fail "the setup tool is not built"
if grep -qE " (tests|bench)/" "$scratch/plan"; then
  fail "run-demo.sh builds tests or benchmarks ($(grep -cE ' (tests|bench)/' "$scratch/plan") of $(wc -l <"$scratch/plan") steps)"
fi
expected="nuridoc-setup --appdir $scratch/demo --demo NURIDOC_APPDIR=$scratch/demo
nuridoc  NURIDOC_APPDIR=$scratch/demo"
[ "$(cat "$scratch/started")" = "$expected" ] || fail "started: $(cat "$scratch/started")"
echo "run-demo.sh builds $(wc -l <"$scratch/plan") steps, none of the tests or benchmarks"
