#!/usr/bin/env bash
# Builds Penumbrix and starts it. Without a graphical display the program
# says so itself and ends with return code 20.
set -euo pipefail
PENUMBRIX_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$PENUMBRIX_ROOT/scripts/deps.sh"
penumbrix_install_packages
penumbrix_build "$PENUMBRIX_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec "$PENUMBRIX_ROOT/build/penumbrix" "$@"
