#pragma once
// The quit question the menu's back button opens.
#include "engine/Node.h"

// nullptr until the choice popups exist.
inline eng::Node* createQuitChoice() { return nullptr; }
