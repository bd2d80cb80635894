/*
 * Sends a feature's message directly when the player is signed in, and otherwise a sign-in message
 * that carries the feature along.
 */
#include "services/SignInGate.h"

#include "app/session/GameManager.h"
#include "bridge/Adapter.h"
#include "services/PlayerInfo.h"

namespace {
const unsigned char* record() { return PlayerInfo::getInstance()->getMultiInfo(); }
}

void requestPlatformFeature(MESSAGE feature)
{
    const bool needsRecord = feature == MSG_MULTI_REQUEST || feature == MSG_SIGN_IN;
    // MSG_SIGN_IN takes the lower path even when already signed in, and then names itself as the
    // feature to carry out.
    if (GameManager::getInstance()->isSignin() && feature != MSG_SIGN_IN) {
        if (needsRecord)
            Adapter::send(feature, 0, record(), PlayerInfo::MULTI_INFO_LENGTH);
        else
            Adapter::send(feature);
        return;
    }
    // The host signs in, then carries out `feature`, and reports with incoming 13.
    if (needsRecord)
        Adapter::send(MSG_SIGN_IN, feature, record(), PlayerInfo::MULTI_INFO_LENGTH);
    else
        Adapter::send(MSG_SIGN_IN, static_cast<int>(feature));
}
