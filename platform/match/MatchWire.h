#pragma once
// What the desktop host and the match server say to each other: one ENet
// packet is one message, a type byte and its payload. The game's own move
// events travel inside EVENT messages exactly as the game encoded them.
// Nothing here knows the engine or the board.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace match {

constexpr uint8_t PROTOCOL_VERSION = 1;
constexpr uint16_t DEFAULT_PORT = 7461;
constexpr size_t RECORD_LENGTH = 16;   // the game's two-player record
constexpr size_t MAX_NAME = 24;        // bytes of a display name
constexpr size_t MAX_MESSAGE = 64;     // nothing the protocol sends is longer
constexpr size_t MAX_EVENT = 25;       // the longest move event

enum Type : uint8_t {
    // client to server
    C_WANT = 0x01,    // version, record, name: put me in the waiting queue
    C_READY = 0x02,   // my start popup is drawn
    C_EVENT = 0x03,   // one move event
    C_END = 0x04,     // my game of this match is over: won 1 / lost 0
    C_LEAVE = 0x05,   // I left the match (menu, quit)
    // server to client
    S_QUEUED = 0x81,  // waiting for an opponent
    S_START = 0x82,   // meFirst, the opponent's record and name
    S_READY = 0x83,   // both sides are ready: the roulette may run
    S_EVENT = 0x84,   // one of the opponent's move events
    S_RESULT = 0x85,  // a result from the service: the host message code to deliver
    S_REFUSED = 0x86, // why the server is about to disconnect
};

enum Refusal : uint8_t {
    REFUSE_VERSION = 1,
    REFUSE_FULL = 2,
    REFUSE_FLOOD = 3,
    REFUSE_SILENT = 4,
    REFUSE_SHUTDOWN = 5,
};
const char* refusalText(uint8_t reason);

// Incoming host codes a result can carry (the game's message numbering).
constexpr uint8_t RESULT_WIN = 4;
constexpr uint8_t RESULT_LOSS = 6;

using Record = std::array<uint8_t, RECORD_LENGTH>;

struct Message {
    uint8_t type = 0;
    uint8_t flag = 0;                   // READY/END: won; START: meFirst; RESULT: code; REFUSED: reason
    uint8_t version = 0;                // WANT
    Record record{};                    // WANT, START
    std::string name;                   // WANT, START (at most MAX_NAME bytes)
    std::array<uint8_t, MAX_EVENT> event{};
    size_t eventLength = 0;             // EVENT
};

struct Bytes {
    std::array<uint8_t, MAX_MESSAGE> data{};
    size_t length = 0;
};

Bytes encodeWant(const Record& record, const std::string& name);
Bytes encodeSimple(uint8_t type);                 // READY, LEAVE, QUEUED, S_READY
Bytes encodeFlag(uint8_t type, uint8_t flag);     // END, RESULT, REFUSED
Bytes encodeStart(bool meFirst, const Record& opponent, const std::string& name);
Bytes encodeEvent(uint8_t type, const uint8_t* event, size_t length);   // C_EVENT or S_EVENT

// False for anything that is not exactly one well-formed message: an unknown
// type, a wrong length, a name that is too long. Payload values are checked
// by their users (move events by checkMoveEvent).
bool decode(const uint8_t* data, size_t length, Message& out);

// Names are shown to the other player: control bytes become spaces and the
// text is cut to MAX_NAME bytes without splitting a UTF-8 character.
std::string cleanName(const std::string& name);

// Move events as the game sends them: the kind's exact length and values
// that can name something (slots 0..2, board cells 0..10, catalogue shapes).
// Returns nullptr when the event is sound, otherwise what is wrong with it.
const char* checkMoveEvent(const uint8_t* event, size_t length);
int moveEventKind(const uint8_t* event, size_t length);

// "ADDR:PORT" (IPv4 or a host name); false for anything else.
bool splitAddress(const std::string& text, std::string& host, uint16_t& port);

} // namespace match
