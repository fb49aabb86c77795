#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL 15 server (a cluster in a
# temporary folder, on a loopback port, stopped at the end) and runs every test: the database
# tests once against SQLite and once against PostgreSQL.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" --tests
"$root/scripts/build.sh" --tests
build=${BUILD_DIR:-$root/build}

pgbin=/usr/lib/postgresql/15/bin
pgdir=$(mktemp -d /tmp/nuridoc-pg.XXXXXX)
chown postgres:postgres "$pgdir" 2>/dev/null || true
port=${NURIDOC_PG_PORT:-55432}
as_pg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
stop_pg() { as_pg "$pgbin/pg_ctl" -D "$pgdir/data" -m immediate stop >/dev/null 2>&1 || true; rm -rf "$pgdir"; }
trap stop_pg EXIT
as_pg "$pgbin/initdb" -D "$pgdir/data" -U postgres -E UTF8 --locale=C.UTF-8 --auth=trust >/dev/null
as_pg "$pgbin/pg_ctl" -D "$pgdir/data" -l "$pgdir/server.log" -w \
  -o "-h 127.0.0.1 -p $port -k $pgdir -c fsync=off -c synchronous_commit=off -c full_page_writes=off" start >/dev/null
export NURIDOC_TEST_PG="host=127.0.0.1 port=$port user=postgres"
echo "database engines under test: sqlite, postgresql 15 (127.0.0.1:$port)"

export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
