#!/bin/sh
# Installs the Debian packages of the build and the tests when missing;
# with --program, only those the program itself needs.
set -eu
packages="cmake g++ make libncurses-dev ccache nlohmann-json3-dev"
if [ "${1:-}" != "--program" ]; then
  packages="$packages libgtest-dev libbenchmark-dev python3 python3-dbfread python3-pyte
    libshp-dev tmux clang-format"
fi
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages:$missing (run as root or install them)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >/dev/null
apt-get install -y -qq --no-install-recommends $missing >/dev/null
