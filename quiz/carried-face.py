#!/usr/bin/env python3
"""Writes the face the program carries from a Liberation Sans 2 face.

Usage: carried-face.py SOURCE.ttf TARGET.ttf

Only Latin-1, Latin Extended-A and general punctuation are kept, with every
layout feature: what the window and a data file in a Western European
language show; another character comes from the fallback face. The SIL Open
Font License reserves the names "Liberation" (and Google's "Arimo") for the
original faces, so the part kept is named "Tavimo Sans"; its copyright,
trademark and licence notes are kept as they are.
"""
import sys

from fontTools import subset

FAMILY = "Tavimo Sans"
UNICODES = "U+0020-007E,U+00A0-017F,U+2000-206F"


def main(source, target):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    # FontForge's own time stamps, of no use to a reader of the face.
    options.drop_tables += ["FFTM"]
    # The original's time stays in the face, so that builds give the same bytes.
    options.recalc_timestamp = False
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=subset.parse_unicodes(UNICODES))
    subsetter.subset(font)

    names = font["name"]
    style = names.getDebugName(2)
    full = FAMILY if style == "Regular" else f"{FAMILY} {style}"
    renamed = {
        1: FAMILY,
        3: f"{FAMILY} {style}",
        4: full,
        6: f"{FAMILY.replace(' ', '')}-{style}",
        16: FAMILY,
    }
    for record in names.names:
        if record.nameID in renamed:
            record.string = renamed[record.nameID]
    subset.save_font(font, target, options)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
