#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset werror
cmake --build --preset werror -j"$(nproc)"
ctest --preset werror -j"$(nproc)"
