#pragma once
// The sign-in gate for a platform feature (18, 19 or 8), used by the menus:
// while signed in the feature's own message goes out, otherwise MSG_SIGN_IN
// with the feature as the message the host carries out after signing in.
#include "bridge/Message.h"

void requestPlatformFeature(MESSAGE feature);
