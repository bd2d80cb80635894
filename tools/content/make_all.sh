#!/usr/bin/env bash
# Regenerate all game content from source: fonts, texts, sounds, pictures,
# skeletal effects, the contact sheet, then run the content checks.
# Usage: tools/content/make_all.sh [--jobs N]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
jobs=6
if [ "${1:-}" = "--jobs" ] && [ -n "${2:-}" ]; then jobs="$2"; fi

# The generators need Debian's Python with pycairo and PyGObject (Pango);
# a python3 earlier in PATH (pyenv, venv) may lack them, so pick the first
# interpreter that can import both.
py=""
for cand in ${PYTHON:-} $(type -ap python3); do
  if "$cand" -c 'import cairo, gi; gi.require_version("PangoCairo", "1.0")' 2>/dev/null; then
    py="$cand"; break
  fi
done
if [ -z "$py" ]; then
  echo "no python3 with pycairo and PyGObject; install python3-cairo python3-gi gir1.2-pango-1.0" >&2
  exit 1
fi
for tool in cwebp oggenc sox; do
  command -v "$tool" >/dev/null || { echo "missing $tool (Debian packages webp, vorbis-tools, sox)" >&2; exit 1; }
done

cd "$root"
bash "$here/fonts.sh"
"$py" "$here/texts.py"
"$py" "$here/sounds.py"
"$py" "$here/pictures.py" --jobs "$jobs"
"$py" "$here/spine.py"

echo "--- checks"
"$py" "$here/check_colours.py" | tail -7
"$py" "$here/check_skeletons.py"
total=$(du -cb res sound txt fonts | tail -1 | cut -f1)
echo "content size: $((total / 1024)) KiB (limit 40 MiB)"
if [ "$total" -ge $((40 * 1024 * 1024)) ]; then
  echo "content is over 40 MiB" >&2
  exit 1
fi
