#!/usr/bin/env bash
# Installs what is missing, builds, prepares a demo program folder (demo/) on the embedded
# SQLite database with the demo county's reference data, and starts the program.
# The first run asks for the password of the officer-in-charge account "admin".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
# Only the two programs it runs: the tests and benchmarks are built by scripts/test.sh.
"$root/scripts/build.sh" nuridoc nuridoc-setup
build=${BUILD_DIR:-$root/build}
demo=${NURIDOC_APPDIR:-$root/demo}
"$build/src/nuridoc-setup" --appdir "$demo" --demo
export NURIDOC_APPDIR="$demo"
exec "$build/src/nuridoc" "$@"
