#!/usr/bin/env python3
"""Write txt/<code>.txt for the sixteen text codes from art/i18n.py.

Each file is UTF-8 made of [KEY]value entries, one per line. Values may
not contain "[" (it starts the next entry), so the generator refuses one.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

from art.i18n import TEXT_CODES, TEXT_KEYS, TEXTS  # noqa: E402


def main():
    out = os.path.join(ROOT, "txt")
    os.makedirs(out, exist_ok=True)
    for code in TEXT_CODES:
        values = TEXTS[code]
        if len(values) != len(TEXT_KEYS):
            raise SystemExit("%s: %d texts for %d keys" % (code, len(values), len(TEXT_KEYS)))
        lines = []
        for key, value in zip(TEXT_KEYS, values):
            if "[" in value or "]" in value or "\u00fd" in value or value != value.strip():
                raise SystemExit("%s %s: a value may not contain brackets or edge spaces" % (code, key))
            lines.append("[%s]%s" % (key, value))
        with open(os.path.join(out, code + ".txt"), "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(lines) + "\n")
    print("wrote %d text files" % len(TEXT_CODES))


if __name__ == "__main__":
    main()
