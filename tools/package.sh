#!/bin/sh
# The Debian package of the terminal:
#   tools/package.sh [PRESET] [--check]
# builds PRESET (default release) and makes build/PRESET/package/orvanta-terminal_*.deb with
# cpack. --check then unpacks it into a scratch root (dpkg-deb -x, no root needed) and checks
# what it holds: the programs, the Local folder, the desktop files, the udev rule, the
# dependencies, and that the unpacked terminal starts offscreen and reads its translation from
# the unpacked Local folder. With CI=true compiler warnings are errors.
set -e
cd "$(dirname "$0")/.."
PRESET=release
CHECK=no
for arg in "$@"; do
    case "$arg" in
    --check) CHECK=yes ;;
    -*) echo "tools/package.sh: unknown option $arg" >&2; exit 2 ;;
    *) PRESET=$arg ;;
    esac
done
tools/deps.sh

BUILD=build/$PRESET
# Outside CI an existing build keeps its own warning setting (no rebuild for a changed flag).
if [ "${CI:-}" = "true" ]; then
    cmake --preset "$PRESET" -DORVANTA_WERROR=ON >/dev/null
else
    cmake --preset "$PRESET" >/dev/null
fi
# cpack's install step builds whatever is out of date first; after this it is quick.
cmake --build --preset "$PRESET"
rm -rf "$BUILD/package"
cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$BUILD/package" >/dev/null
DEB=$(find "$BUILD/package" -maxdepth 1 -name 'orvanta-terminal_*.deb')
[ -n "$DEB" ] || { echo "tools/package.sh: cpack made no package" >&2; exit 1; }
echo "$DEB"
[ "$CHECK" = yes ] || exit 0

fail() {
    echo "tools/package.sh --check: $*" >&2
    exit 1
}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT INT TERM
ROOT=$WORK/root
dpkg-deb -x "$DEB" "$ROOT"

LOCAL=$ROOT/usr/share/orvanta-terminal/Local
for f in usr/bin/orvanta-terminal usr/bin/orvanta-cli \
    usr/share/applications/orvanta-terminal.desktop \
    usr/share/mime/packages/orvanta-terminal.xml \
    usr/share/icons/hicolor/scalable/apps/orvanta-terminal.svg \
    usr/lib/udev/rules.d/70-orvanta-master-station.rules; do
    [ -f "$ROOT/$f" ] || fail "$f is missing"
done
for f in Strings.txt Regions.txt C_Q.txt M_names.txt W_names.txt М_names.txt Ж_names.txt; do
    [ -s "$LOCAL/$f" ] || fail "Local/$f is missing"
done
programs=$(ls "$ROOT/usr/bin" | tr '\n' ' ')
[ "$programs" = "orvanta-cli orvanta-terminal " ] || fail "usr/bin holds: $programs"

depends=$(dpkg-deb -f "$DEB" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libhidapi-hidraw0 libasound2 qt6-translations-l10n; do
    echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done

export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
QT_QPA_PLATFORM=offscreen "$ROOT/usr/bin/orvanta-terminal" --report-translation \
    --quit-after-shown >"$WORK/report" 2>"$WORK/errors" || {
    cat "$WORK/errors" >&2
    fail "the unpacked terminal did not start"
}
first=$(head -n 1 "$WORK/report")
file=$(echo "$first" | cut -f 2)
replaced=$(echo "$first" | cut -f 3)
[ "$file" = "$LOCAL/Strings.txt" ] || fail "the terminal read the translation '$file'"
[ "${replaced:-0}" -gt 0 ] || fail "the translation replaced no caption"
qt=$(sed -n 2p "$WORK/report" | cut -f 2)
case "$qt" in
*qtbase_ru.qm) ;;
*) fail "Qt's own translation for its dialogs was not loaded: '$qt'" ;;
esac

: >"$WORK/empty.riridur"
"$ROOT/usr/bin/orvanta-cli" dump "$WORK/empty.riridur" >/dev/null ||
    fail "the unpacked orvanta-cli does not run"
echo "package checked: $replaced captions translated from $file"
