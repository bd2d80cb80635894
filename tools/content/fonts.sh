#!/usr/bin/env bash
# Copy the bundled fonts from Debian's font packages into fonts/, each with
# its licence beside it. The big Noto families stay system fonts.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/fonts"
mkdir -p "$out"

need() {
  [ -f "$1" ] || { echo "missing $1 (install the Debian package $2)" >&2; exit 1; }
}

lib=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
dej=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
need "$lib" fonts-liberation2
need "$dej" fonts-dejavu-core

# "fonts/arial.ttf": Liberation Sans has Arial's metrics, so text laid out
# for Arial keeps its width.
cp "$lib" "$out/arial.ttf"
cp /usr/share/doc/fonts-liberation2/copyright "$out/arial.LICENSE.txt"
# Latin, Greek and Cyrillic fallback face for builds without the system fonts.
cp "$dej" "$out/DejaVuSans.ttf"
cp /usr/share/doc/fonts-dejavu-core/copyright "$out/DejaVuSans.LICENSE.txt"
echo "fonts: arial.ttf (Liberation Sans), DejaVuSans.ttf"
