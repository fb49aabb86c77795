#!/usr/bin/env bash
# Installs the Debian 12 packages the program and its tests need, when any is missing.
set -euo pipefail
want=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libqt6sql6-sqlite libqt6sql6-psql
      qt6-image-formats-plugins libxlsxwriter-dev libminizip-dev zlib1g-dev libsodium-dev fonts-nanum
      libglib2.0-bin gvfs-backends gvfs-fuse dbus-daemon qt6-translations-l10n
      libjpeg62-turbo-dev libtiff-dev xdg-utils libsqlite3-dev libcairo2-dev libcups2-dev)
# Qt's own dialogs and buttons speak Korean through qt6-translations-l10n.
# Page scans are decoded with libjpeg-turbo and libtiff directly, in bands and on several threads.
# Each print's PDF is written with cairo (libcairo2-dev), its labels in the Korean font embedded.
# The benchmarks count SQLite's own disk syncs (libsqlite3-dev).
# Prints are handed to CUPS through libcups (libcups2-dev).
# Help pages and exported documents open in the desktop's programs through xdg-open (xdg-utils).
# minizip's header includes zlib's, which Debian's libminizip-dev does not bring in.
# The archive share is mounted with the desktop's gio (gvfs-backends) and reached as a folder
# through gvfs-fuse. The tests start their own Samba server and session bus.
if [ "${1:-}" = "--tests" ]; then
  # The screen-fit test runs the windows on an X server of its own with a window manager
  # framing them (xvfb, openbox) and asks the server whether the manager runs (x11-utils).
  # The print tests and bench start a CUPS scheduler of their own (cups).
  want+=(postgresql-15 poppler-utils samba desktop-file-utils xvfb openbox x11-utils cups)
fi
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
