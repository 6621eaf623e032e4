#!/bin/sh
# Installs what is missing, builds the release programs and starts the terminal.
# Arguments are passed on (for instance --virtual-station).
set -e
cd "$(dirname "$0")/.."
tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target orvanta-terminal orvanta-cli
if [ -x build/release/bin/orvanta-terminal ]; then
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        echo "orvanta-terminal needs a display (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
        echo "Start it from a desktop session, or under Xvfb: xvfb-run tools/run.sh" >&2
        exit 1
    fi
    exec build/release/bin/orvanta-terminal "$@"
fi
exec build/release/bin/orvanta-cli --help
