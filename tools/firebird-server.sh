#!/usr/bin/env bash
# Runs the Debian Firebird 3.0 server (SuperServer) for the tests, without an init system.
#
#   tools/firebird-server.sh start   configure, start, wait until it accepts the program's login
#   tools/firebird-server.sh stop    stop the guardian and the server
#   tools/firebird-server.sh status  exit 0 when it runs and accepts the login, 3 when it does not
#
# Idempotent and non-interactive; must run as root (or through sudo). "start" makes sure that
#  - the server listens on the loopback address only (RemoteBindAddress = 127.0.0.1),
#  - SYSDBA's password is the program's (TOLVAR_DB_PASSWORD, by default the program's default),
#  - the program's default database, 127.0.0.1:C:\Zelk\EczData\ECZANE.FDB, is an alias of
#    /var/lib/firebird/3.0/data/ECZANE.FDB (databases.conf), so the program's defaults reach a
#    database made there, e.g. with make_pharmacy_db '127.0.0.1:C:\Zelk\EczData\ECZANE.FDB',
#  - the folders the server needs exist and belong to the firebird user, among them the folder
#    where the tests create their databases (TOLVAR_TEST_DB_DIR, default
#    /var/lib/firebird/3.0/data).
# The password never appears on a command line or in the output.
set -euo pipefail

readonly FB_CONF=/etc/firebird/3.0/firebird.conf
readonly FB_ALIASES=/etc/firebird/3.0/databases.conf
readonly FB_VAR=/var/lib/firebird/3.0
readonly SECURITY_DB=$FB_VAR/system/security3.fdb
readonly RUN_DIR=/run/firebird3.0
readonly PID_FILE=$RUN_DIR/firebird.pid
readonly LOCK_DIR=/tmp/firebird
readonly LOG_DIR=/var/log/firebird
readonly FBGUARD=/usr/sbin/fbguard
readonly FBSERVER=/usr/sbin/firebird
readonly FB_USER=firebird
readonly HOST=127.0.0.1
readonly DEFAULT_DB_ALIAS='C:\Zelk\EczData\ECZANE.FDB'
readonly DB_USER=SYSDBA
DB_PASSWORD=${TOLVAR_DB_PASSWORD-plumtoast}
TEST_DB_DIR=${TOLVAR_TEST_DB_DIR:-$FB_VAR/data}
readonly DB_PASSWORD TEST_DB_DIR

say() { echo "firebird-server: $*"; }
die() { echo "firebird-server: $*" >&2; exit 1; }

if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || die "must run as root"
  exec sudo --preserve-env=TOLVAR_DB_PASSWORD,TOLVAR_TEST_DB_DIR "$0" "$@"
fi

[ -x "$FBGUARD" ] && [ -x "$FBSERVER" ] && command -v isql-fb >/dev/null \
  || die "Firebird is not installed; run tools/setup-debian.sh"

running() {
  start-stop-daemon --status --exec "$FBGUARD" || start-stop-daemon --status --exec "$FBSERVER"
}

# True when the server accepts the program's login over TCP on the loopback address. The
# password travels in the environment, which the client library reads when no password is given.
accepts_login() {
  ISC_USER=$DB_USER ISC_PASSWORD=$DB_PASSWORD \
    fbsvcmgr "$HOST:service_mgr" info_server_version >/dev/null 2>&1
}

prepare_folders() {
  install -d -m 0770 -o "$FB_USER" -g "$FB_USER" "$RUN_DIR" "$LOCK_DIR" "$LOG_DIR"
  install -d -m 0770 -o "$FB_USER" -g "$FB_USER" "$FB_VAR" "$FB_VAR/system" "$FB_VAR/data"
  # Lock files that a root process (an embedded connection) left behind would lock the server
  # out; the server is not running here, so their owner can be changed safely.
  chown -R "$FB_USER:$FB_USER" "$LOCK_DIR" "$FB_VAR"
  if [ "$TEST_DB_DIR" != "$FB_VAR/data" ]; then
    install -d -m 0770 -o "$FB_USER" -g "$FB_USER" "$TEST_DB_DIR"
  fi
  [ -f "$SECURITY_DB" ] || die "$SECURITY_DB is missing; reinstall firebird3.0-server"
}

# Loopback only, whatever the package's configuration says.
configure_bind_address() {
  if grep -Eq '^[[:space:]]*RemoteBindAddress[[:space:]]*=' "$FB_CONF"; then
    sed -i -E 's/^[[:space:]]*RemoteBindAddress[[:space:]]*=.*/RemoteBindAddress = 127.0.0.1/' \
      "$FB_CONF"
  else
    printf '\nRemoteBindAddress = 127.0.0.1\n' >>"$FB_CONF"
  fi
}

# The server reads databases.conf at every connection; no restart is needed.
add_default_alias() {
  grep -Fq "$DEFAULT_DB_ALIAS =" "$FB_ALIASES" && return 0
  printf '\n# The pharmacy database path the Tolvar program uses by default.\n%s = %s\n' \
    "$DEFAULT_DB_ALIAS" "$FB_VAR/data/ECZANE.FDB" >>"$FB_ALIASES"
}

# Sets SYSDBA's password in the security database with the embedded engine, as the firebird
# user so that every file the engine touches stays the server's. The server must be stopped:
# it holds the security database exclusively.
set_password() {
  local quoted=${DB_PASSWORD//\'/\'\'}
  printf "create or alter user %s password '%s';\ncommit;\n" "$DB_USER" "$quoted" \
    | (cd / && runuser -u "$FB_USER" -- isql-fb -q -bail -user "$DB_USER" "$SECURITY_DB") \
        >/dev/null || die "cannot set the $DB_USER password in $SECURITY_DB"
}

start_server() {
  rm -f "$PID_FILE"
  (cd / && start-stop-daemon --start --quiet --chuid "$FB_USER" --exec "$FBGUARD" \
    -- -daemon -forever -pidfile "$PID_FILE") || die "fbguard did not start"
  local i
  for i in $(seq 1 60); do
    accepts_login && return 0
    sleep 0.5
  done
  tail -n 20 "$LOG_DIR/firebird3.0.log" >&2 2>/dev/null || true
  die "the server did not accept connections on $HOST within 30 seconds"
}

stop_server() {
  start-stop-daemon --stop --quiet --oknodo --retry 10 --exec "$FBGUARD"
  start-stop-daemon --stop --quiet --oknodo --retry 15 --exec "$FBSERVER"
  rm -f "$PID_FILE"
}

case "${1:-}" in
  start)
    add_default_alias
    if running && accepts_login && grep -Eq '^RemoteBindAddress = 127\.0\.0\.1$' "$FB_CONF"; then
      say "running"
      exit 0
    fi
    running && stop_server
    prepare_folders
    configure_bind_address
    set_password
    start_server
    say "started on $HOST"
    ;;
  stop)
    if running; then
      stop_server
      say "stopped"
    else
      say "not running"
    fi
    ;;
  status)
    if ! running; then
      say "not running"
      exit 3
    elif ! accepts_login; then
      say "running, but it does not accept the login on $HOST"
      exit 3
    fi
    say "running"
    ;;
  *)
    echo "usage: $0 start|stop|status" >&2
    exit 2
    ;;
esac
