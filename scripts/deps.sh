#!/usr/bin/env bash
# Installs what the build, the tests and the demonstration need (Debian). Idempotent and quick
# when everything is present.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache lld
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libfreetype-dev fonts-dejavu-core libpng-dev libsqlite3-dev
  python3 python3-ezdxf python3-pil zip unzip
  clang libclang-rt-14-dev
  librecad-data  # drawings of another program for the drawing-file tests
  librecad       # renders saved drawings (dxf2pdf) in the drawing tests
  python3-shapely python3-numpy  # independent geometry answers for the host's tests
  libwmf-bin     # wmf2gd renders the option toolbar's metafile for comparison
  gsfonts        # the Type 1 fonts wmf2gd loads before it draws anything
  pxlib-dev libfreexl-dev  # Paradox tables and Excel workbooks of the material import
  strace         # kills a program at a chosen call in the tests of interrupted writes
  libdime-dev    # the DXF library the drawing-file benchmark compares against
  acl            # setfacl/getfacl: the ACL entries an upgrade keeps
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  # Another apt-get (a machine updating itself) may hold the package lock: wait for it, up to
  # 15 minutes, rather than fail.
  apt_get() {
    local tries=0 log
    log=$(mktemp)
    # apt-get says itself when it waits for the lock ("Waiting for cache lock ...").
    until $SUDO apt-get -o DPkg::Lock::Timeout=60 "$@" 2> >(tee "$log" >&2); do
      if ! grep -qi "lock" "$log" || ((++tries >= 15)); then rm -f "$log"; return 1; fi
      echo "Another package manager holds the package lock; waiting for it ($tries) ..."
      sleep 60
    done
    rm -f "$log"
  }
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
