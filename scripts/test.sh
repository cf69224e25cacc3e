#!/usr/bin/env bash
# Builds Penumbrix and runs every test.
#   scripts/test.sh              normal build, all tests
#   scripts/test.sh --sanitize   the same in a build with ASan and UBSan
set -euo pipefail
PENUMBRIX_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$PENUMBRIX_ROOT/scripts/deps.sh"
penumbrix_install_packages

dir="$PENUMBRIX_ROOT/build"
opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  dir="$PENUMBRIX_ROOT/build-sanitize"
  opts=(-DCMAKE_BUILD_TYPE=Debug -DPENUMBRIX_SANITIZE=ON -DPENUMBRIX_BENCH=OFF)
  # Leaks are checked only where the tests free what they make (the tools'
  # tests, tests/CMakeLists.txt): the GUI libraries and a drawing's layers
  # are never freed.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
[ -n "${PENUMBRIX_WERROR:-}" ] && opts+=(-DPENUMBRIX_WERROR=ON)
penumbrix_build "$dir" "${opts[@]}"

# GUI tests need a display: start a private X server when there is none.
if [ -z "${DISPLAY:-}" ]; then
  num=$((90 + RANDOM % 400))
  Xvfb ":$num" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  export DISPLAY=":$num"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
cd "$dir"
ctest --output-on-failure -j "$(nproc)" --timeout 300
