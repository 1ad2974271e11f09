#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the project needs.
# Non-interactive and idempotent: packages already present are left alone.
# With --windows, also the cross compiler, zlib and Wine for tools/test-windows.sh.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libfreexl-dev nlohmann-json3-dev
  # libzip: the data sets' .xlsx price lists, read by the child program tolvar-read-workbook
  libzip-dev
  firebird-dev firebird3.0-server firebird3.0-utils
  python3 python3-xlwt python3-xlrd
  # the window, the report and the writers
  qt6-base-dev qt6-base-dev-tools libgl-dev libgsf-1-dev libxlsxwriter-dev libcurl4-openssl-dev
  qtkeychain-qt6-dev
  # Qt's own Turkish texts: standard buttons, file and print dialogs
  qt6-translations-l10n
  # fonts: Tahoma's metric twin for the window, Arial's (Liberation Sans) for the report
  fonts-wine fonts-liberation fonts-dejavu-core
  # independent readers and peers for the tests, and the screen for the window
  xvfb xauth poppler-utils python3-openpyxl python3-aiosmtpd libreoffice-calc-nogui sqlite3
  locales openssl imagemagick
  # clang with its sanitizer and libFuzzer runtimes, for tools/fuzz.sh
  clang libclang-rt-dev
)
if [ "${1:-}" = "--windows" ]; then
  # MinGW-w64 with POSIX threads, its zlib, GoogleTest's sources to build with it, Wine to run.
  packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine64)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  # The Firebird server package would start its service and ask for a password; this machine
  # has no init system, and tools/firebird-server.sh starts the server for the tests itself.
  echo "firebird3.0-server shared/firebird/enabled boolean false" | "${sudo_cmd[@]}" debconf-set-selections 2>/dev/null || true
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# FreeXL reads the price workbook and is not safe on crafted files (docs/freexl.md). The
# version reviewed there is the one expected; any other is reported for a new review.
freexl_reviewed=1.0.6
freexl_installed=$(dpkg-query -W -f='${Version}' libfreexl1 2>/dev/null | sed 's/-[^-]*$//')
if [ "$freexl_installed" != "$freexl_reviewed" ]; then
  echo "warning: FreeXL $freexl_installed installed, $freexl_reviewed reviewed (see docs/freexl.md)" >&2
fi

# The Turkish locale: Qt switches the C locale to the user's at start-up, and the tests check
# that numbers are written the same way under it.
if ! locale -a 2>/dev/null | grep -qix 'tr_TR\.utf8'; then
  "${sudo_cmd[@]}" localedef -i tr_TR -c -f UTF-8 tr_TR.UTF-8
fi
