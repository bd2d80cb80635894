#pragma once
// The look that the alert and the choice popup share: a low panel near the
// bottom of the screen with one message in the system font.
#include "ui/HexaPopup.h"

namespace question {

// Before the base set-up: the panel's size and centre.
void setFrame(HexaPopup* popup);
// After it: the accent panel in place of the plain one, and the message of
// text `key` in the content.
void addMessage(HexaPopup* popup, const char* key);
// Tells the host that a popup covers the game (after the opening started).
void announceOpen();

} // namespace question
