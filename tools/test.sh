#!/bin/sh
# Installs what is missing, then:
#   tools/test.sh          Debug build and every test (preset dev)
#   tools/test.sh asan     clang with AddressSanitizer + UBSan, plus a short fuzz run
#   tools/test.sh tsan     clang with ThreadSanitizer, without windows: builds and runs only the
#                          window-less tests of tests/data and tests/data/multiprocess,
#                          test_openevent, test_searchtexts and test_unixsignals
#   tools/test.sh format   fails when a tracked C++ file differs from what clang-format 14 makes
#                          of it with the root .clang-format
# With CI=true compiler warnings are errors.
set -e
cd "$(dirname "$0")/.."
PRESET=${1:-dev}
tools/deps.sh

if [ "$PRESET" = "format" ]; then
    CLANG_FORMAT=$(command -v clang-format-14 || command -v clang-format || true)
    if [ -z "$CLANG_FORMAT" ] || ! "$CLANG_FORMAT" --version | grep -q 'version 14\.'; then
        echo "tools/test.sh format: clang-format 14 is needed" >&2
        exit 1
    fi
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        FILES=$(git ls-files '*.cpp' '*.h')
    else
        FILES=$(find src cli tests bench fuzz -name '*.cpp' -o -name '*.h')
    fi
    # shellcheck disable=SC2086
    if ! "$CLANG_FORMAT" --dry-run --Werror $FILES; then
        echo "Formatting differs from .clang-format; fix with: $CLANG_FORMAT -i FILE" >&2
        exit 1
    fi
    exit 0
fi

WERROR=OFF
[ "${CI:-}" = "true" ] && WERROR=ON
cmake --preset "$PRESET" -DORVANTA_WERROR=$WERROR >/dev/null
cmake --build --preset "$PRESET"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
ctest --preset "$PRESET" -j"$(nproc)"
