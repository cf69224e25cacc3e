# Sourced by run.sh and test.sh: makes sure the Debian packages the build
# and the tests need are installed.
PENUMBRIX_PACKAGES="cmake g++ make pkg-config libagg-dev libexpat1-dev libpng-dev zlib1g-dev \
libfreetype-dev libfontconfig-dev libgtk-3-dev libgdk-pixbuf-2.0-dev \
libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-utils librsvg2-bin pngcheck \
fonts-dejavu-core"

penumbrix_missing_packages() {
  local missing="" p
  for p in $PENUMBRIX_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  echo "$missing"
}

penumbrix_install_packages() {
  local missing
  missing=$(penumbrix_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq --no-install-recommends $missing >/dev/null || {
      echo "apt-get failed to install:$missing" >&2; return 1; }
  else
    echo "Penumbrix needs these Debian packages. Install them with:" >&2
    echo "  sudo apt-get install -y$missing" >&2
    return 1
  fi
}

# Configures and builds one build tree: penumbrix_build DIR [cmake options...]
penumbrix_build() {
  local dir=$1; shift
  cmake -S "$PENUMBRIX_ROOT" -B "$dir" "$@" >/dev/null &&
  cmake --build "$dir" -j "$(nproc)" -- --no-print-directory
}
