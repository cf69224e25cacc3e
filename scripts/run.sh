#!/usr/bin/env bash
# Builds Penumbrix and starts it.
set -euo pipefail
PENUMBRIX_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$PENUMBRIX_ROOT/scripts/deps.sh"
penumbrix_install_packages
penumbrix_build "$PENUMBRIX_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ ! -x "$PENUMBRIX_ROOT/build/penumbrix" ]; then
  echo "Everything is built, but the program has no window yet."
  exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Penumbrix needs a graphical display (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
  exit 1
fi
exec "$PENUMBRIX_ROOT/build/penumbrix"
