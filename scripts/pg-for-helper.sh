#!/usr/bin/env bash
# Starts or stops a throwaway PostgreSQL 15 server for running database tests by hand.
#   NURIDOC_PG_PORT=55440 scripts/pg-for-helper.sh start   (prints the NURIDOC_TEST_PG value)
#   NURIDOC_PG_PORT=55440 scripts/pg-for-helper.sh stop
set -euo pipefail
port=${NURIDOC_PG_PORT:-55433}
dir=/tmp/nuridoc-pg-$port
pgbin=/usr/lib/postgresql/15/bin
as_pg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
case "${1:-}" in
  start)
    mkdir -p "$dir"; chown postgres:postgres "$dir" 2>/dev/null || true
    [ -d "$dir/data" ] || as_pg "$pgbin/initdb" -D "$dir/data" -U postgres -E UTF8 --locale=C.UTF-8 --auth=trust >/dev/null
    as_pg "$pgbin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
      -o "-h 127.0.0.1 -p $port -k $dir -c fsync=off -c synchronous_commit=off" start >/dev/null
    echo "host=127.0.0.1 port=$port user=postgres" ;;
  stop)
    as_pg "$pgbin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$dir" ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
