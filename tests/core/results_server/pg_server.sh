#!/usr/bin/env bash
# A PostgreSQL server of the tests' own: `pg_server.sh start DIR` makes a scratch cluster in
# DIR on a free loopback port, with an owner role "admin" and a station role "station", and
# writes what the tests read: DIR/conninfo (the owner's connection, no password), DIR/pgpass
# (both roles' passwords, for PGPASSFILE) and DIR/bin (the server's programs). Without the
# server's programs it writes DIR/skip, and the tests say why they skip. `pg_server.sh stop DIR`
# ends the server and removes DIR.
set -euo pipefail
action=$1
dir=$(realpath -m "$2")
run=()
if [ "$(id -u)" -eq 0 ]; then
  # PostgreSQL refuses to run as root: the user the package created runs it.
  run=(runuser -u postgres --)
fi

# The server's own files (data, socket, log) sit in DIR/server, a link to DIR itself or, when
# the server runs as postgres, to a folder under /tmp: postgres may not reach the build folder
# (a clone under /root, say).
if [ "$action" = stop ]; then
  server=$(readlink -f "$dir/server" 2>/dev/null || true)
  if [ -f "$dir/bin" ] && [ -n "$server" ] && [ -d "$server/data" ]; then
    "${run[@]}" "$(cat "$dir/bin")/pg_ctl" -D "$server/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  [ -n "$server" ] && [ "$server" != "$dir" ] && rm -rf "$server"
  rm -rf "$dir"
  exit 0
fi

rm -rf "$dir"
mkdir -p "$dir"
if [ "${#run[@]}" -gt 0 ]; then
  server=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-pg.XXXXXX")
  chown postgres "$server"
else
  server=$dir
fi
ln -s "$server" "$dir/server"
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "no PostgreSQL server programs under /usr/lib/postgresql/*/bin (scripts/setup.sh installs them)" >"$dir/skip"
  exit 0
fi
echo "$bin" >"$dir/bin"
# Test-only passwords of a throwaway server on loopback.
admin_pw=tarnwick-admin-pw
station_pw=tarnwick-station-pw
printf '%s\n' "$admin_pw" >"$server/admin.pw"
chmod 0644 "$server/admin.pw"
"${run[@]}" "$bin/initdb" -D "$server/data" -U admin --pwfile="$server/admin.pw" -E UTF8 \
  --no-locale --auth-local=trust --auth-host=scram-sha-256 -N >"$dir/initdb.log" 2>&1
rm -f "$server/admin.pw"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# Durability is not what these tests look at: without fsync the server starts and writes faster.
"${run[@]}" "$bin/pg_ctl" -D "$server/data" -l "$server/server.log" -w -t 60 start \
  -o "-p $port -k $server -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=100" >/dev/null
"${run[@]}" "$bin/psql" -q -h "$server" -p "$port" -U admin -d postgres -v ON_ERROR_STOP=1 \
  -c "CREATE ROLE station LOGIN PASSWORD '$station_pw'" >/dev/null
echo "host=127.0.0.1 port=$port user=admin dbname=postgres" >"$dir/conninfo"
printf '127.0.0.1:%s:*:admin:%s\n127.0.0.1:%s:*:station:%s\n' \
  "$port" "$admin_pw" "$port" "$station_pw" >"$dir/pgpass"
chmod 0600 "$dir/pgpass"
echo "PostgreSQL on 127.0.0.1:$port in $dir"
