#!/bin/sh
# Installs the Debian 12 packages the build, the tests and the terminal need.
# Quiet and quick when everything is there already.
set -e
PACKAGES="build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format-14
  qt6-base-dev qt6-base-dev-tools libgl-dev libhidapi-dev libasound2-dev libbenchmark-dev
  umockdev libumockdev-dev xvfb xauth x11-utils fonts-dejavu-core dpkg-dev file poppler-utils
  libxml2-utils espeak-ng espeak-ng-data qt6-translations-l10n"

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "Installing:$missing" >&2
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null || true
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
