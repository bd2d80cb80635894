#pragma once
// The country flags of the two-player panels. The pictures are named by the
// upper-case two-letter code ("res/flag/KR.webp"), plus "res/flag/none.webp".
// A code reaches us from the host or inside the opponent's record, in either
// case: it is folded to upper case, and anything that is not two ASCII letters
// (an empty code, "none", stray bytes) shows the "none" flag rather than
// naming some other file.
#include <string>

namespace eng {
class Node;
}

std::string flagPicture(const char* country);

// The flag of `country` centred in `frame`; nothing when either is missing.
void putFlagIn(eng::Node* frame, const char* country);
