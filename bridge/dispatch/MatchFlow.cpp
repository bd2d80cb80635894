#include "bridge/dispatch/MatchFlow.h"

void MatchFlow::setTurn(bool mine)
{
    myTurn = mine;
}
