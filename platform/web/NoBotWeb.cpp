// A page can neither open a UDP match service nor start a second game as the
// computer opponent: `?match=bot` says so and the game plays without a match
// service, as a desktop would whose bot could not start.
#include "platform/desktop/host/BotOpponent.h"

#include <chrono>

namespace match {

MatchService::MatchService() = default;
MatchService::~MatchService() = default;

bool MatchService::open(const ServiceOptions&, MatchServer::LogFn, std::string& error)
{
    error = "a browser cannot host a match service";
    return false;
}

void MatchService::service(uint32_t) {}
void MatchService::close() {}
void MatchService::send(PeerId, const uint8_t*, size_t) {}
void MatchService::disconnect(PeerId) {}

uint64_t MatchService::nowMs()
{
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool enetUp() { return false; }

} // namespace match

BotOpponent::~BotOpponent() = default;

bool BotOpponent::start(const std::string&, const std::string&, std::string& error)
{
    error = "the browser cannot start a computer opponent (give match=HOST:PORT)";
    return false;
}

void BotOpponent::poll() {}
void BotOpponent::stop() {}

std::string selfExecutable() { return ""; }
