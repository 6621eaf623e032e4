#!/bin/sh
# Installs what is missing, builds and runs every test.
#   tools/test.sh          Debug build (preset dev)
#   tools/test.sh asan     clang with AddressSanitizer + UBSan, plus a short fuzz run
# With CI=true compiler warnings are errors.
set -e
cd "$(dirname "$0")/.."
PRESET=${1:-dev}
tools/deps.sh
WERROR=OFF
[ "${CI:-}" = "true" ] && WERROR=ON
cmake --preset "$PRESET" -DORVANTA_WERROR=$WERROR >/dev/null
cmake --build --preset "$PRESET"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
ctest --preset "$PRESET" -j"$(nproc)"
