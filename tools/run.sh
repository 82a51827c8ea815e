#!/usr/bin/env bash
# Installs what is missing, builds, installs the product into drive C's zarm\quarvel2
# with the sample station file, and runs the installation launcher, which starts Pluvarc.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release
cmake --build --preset release -j"$(nproc)"
drive_c="${QUARVEL_DRIVE_C:-${XDG_DATA_HOME:-$HOME/.local/share}/quarvel/drive_c}"
# The programs read a relative drive folder against the folder they start in, which is
# not this one: hand them the absolute folder.
export QUARVEL_DRIVE_C="$(realpath -m "$drive_c")"
drive_c="$QUARVEL_DRIVE_C"
cmake --install build-release --prefix "$drive_c/zarm/quarvel2"
cd "$drive_c/zarm/quarvel2"
exec ./OMVENT8 Quarvel 'zarm\quarvel2' '\Pluvarc'
