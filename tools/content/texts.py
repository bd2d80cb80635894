#!/usr/bin/env python3
"""Write txt/<code>.txt for the sixteen text codes from art/i18n.py.

Each file is UTF-8 made of [KEY]value entries, one per line: the game's
messages, then the words drawn into pictures (LABEL_...), then the words
the screens draw in the system font (art/words.py). Values may not
contain "[" (it starts the next entry), so the generator refuses one.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

from art.i18n import TEXT_CODES, TEXT_KEYS, TEXTS, WORD_KEYS, WORDS  # noqa: E402
from art.words import NUMBERED, SCREEN_KEYS, SCREEN_WORDS  # noqa: E402


def main():
    out = os.path.join(ROOT, "txt")
    os.makedirs(out, exist_ok=True)
    for code in TEXT_CODES:
        values = TEXTS[code]
        if len(values) != len(TEXT_KEYS):
            raise SystemExit("%s: %d texts for %d keys" % (code, len(values), len(TEXT_KEYS)))
        lines = []
        if len(SCREEN_WORDS[code]) != len(SCREEN_KEYS):
            raise SystemExit("%s: %d screen words for %d keys" % (code, len(SCREEN_WORDS[code]), len(SCREEN_KEYS)))
        pairs = list(zip(TEXT_KEYS, values)) + [(k, WORDS[k][code]) for k in WORD_KEYS] + \
            list(zip(SCREEN_KEYS, SCREEN_WORDS[code]))
        for key, value in pairs:
            if (key in NUMBERED) != ("{n}" in value):
                raise SystemExit("%s %s: {n} belongs in the numbered texts only" % (code, key))
            # the reader ends the text at a byte 0x00 or 0xFD (never part of UTF-8, but say so)
            if "[" in value or "]" in value or any(b in value.encode("utf-8") for b in (b"\x00", b"\xfd")) \
                    or value != value.strip():
                raise SystemExit("%s %s: a value may not contain brackets or edge spaces" % (code, key))
            if len(value.encode("utf-8")) > 999 or len(key) > 99:
                raise SystemExit("%s %s: the game keeps keys to 99 bytes and values to 999" % (code, key))
            lines.append("[%s]%s" % (key, value))
        with open(os.path.join(out, code + ".txt"), "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(lines) + "\n")
    print("wrote %d text files" % len(TEXT_CODES))


if __name__ == "__main__":
    main()
