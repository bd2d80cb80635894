/*
 * Turns protocol messages into bytes and back, and checks the names, move events and addresses
 * that go with them. The encoders build a Bytes value with the put helpers, which check no bounds:
 * the longest message is 1 + 1 + 16 + 1 + 24 = 43 bytes of the 64. decode() judges only the
 * layout, so an event's content still needs checkMoveEvent() afterwards. No state is kept between
 * calls.
 */
#include "platform/match/MatchWire.h"

#include <algorithm>
#include <cstring>

namespace match {
namespace {

// The shapes a tray can be dealt (the board's catalogue; a test keeps the two equal).
constexpr int DEAL_CODES[] = {0,   100, 200, 300, 301, 302, 303, 400, 401, 402, 500, 501, 502,
                              600, 601, 602, 700, 701, 702, 703, 704, 705, 800, 801, 802};
constexpr int MAX_CELL_INDEX = 10;   // the board's cell table is 11 by 11

// Exact lengths by kind; 0 marks a kind that does not exist.
constexpr size_t EVENT_LENGTH[7] = {0, 5, 5, 13, 25, 25, 1};

// Reads the i-th 32-bit value after the kind byte, high byte first: 00 00 01 2C is 300. The caller
// must have checked the length, since nothing here does.
int32_t valueAt(const uint8_t* event, int i)
{
    const uint8_t* p = event + 1 + 4 * i;
    return int32_t((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]));
}

bool isDealCode(int32_t code)
{
    return std::find(std::begin(DEAL_CODES), std::end(DEAL_CODES), code) != std::end(DEAL_CODES);
}

void put(Bytes& b, uint8_t v) { b.data[b.length++] = v; }

void putName(Bytes& b, const std::string& name)
{
    // Cut to 24 bytes here, so the length fits its byte and readName() accepts it at the other
    // end.
    const std::string clean = cleanName(name);
    put(b, uint8_t(clean.size()));
    std::memcpy(b.data.data() + b.length, clean.data(), clean.size());
    b.length += clean.size();
}

void putRecord(Bytes& b, const Record& r)
{
    std::memcpy(b.data.data() + b.length, r.data(), r.size());
    b.length += r.size();
}

// name length byte, then the name: exactly to the end of the message.
bool readName(const uint8_t* p, size_t left, std::string& out)
{
    if (left < 1) return false;
    const size_t n = p[0];
    // A length of 5 needs exactly 6 bytes left; one more or one fewer refuses the message. An
    // empty name, a single 0 byte, passes.
    if (n > MAX_NAME || left != 1 + n) return false;
    out.assign(reinterpret_cast<const char*>(p + 1), n);
    return true;
}

} // namespace

const char* refusalText(uint8_t reason)
{
    switch (reason) {
    case REFUSE_VERSION: return "the match service speaks another protocol version";
    case REFUSE_FULL: return "the match service is full";
    case REFUSE_FLOOD: return "too many messages";
    case REFUSE_SILENT: return "no answer in time";
    case REFUSE_SHUTDOWN: return "the match service is shutting down";
    default: return "refused";
    }
}

Bytes encodeWant(const Record& record, const std::string& name)
{
    Bytes b;
    put(b, C_WANT);
    put(b, PROTOCOL_VERSION);
    putRecord(b, record);
    putName(b, name);
    return b;
}

Bytes encodeSimple(uint8_t type)
{
    Bytes b;
    put(b, type);
    return b;
}

Bytes encodeFlag(uint8_t type, uint8_t flag)
{
    Bytes b;
    put(b, type);
    put(b, flag);
    return b;
}

Bytes encodeStart(bool meFirst, const Record& opponent, const std::string& name)
{
    Bytes b;
    put(b, S_START);
    put(b, meFirst ? 1 : 0);
    putRecord(b, opponent);
    putName(b, name);
    return b;
}

Bytes encodeEvent(uint8_t type, const uint8_t* event, size_t length)
{
    Bytes b;
    put(b, type);
    // A longer event is cut, not refused. A null or empty one leaves the type byte alone, which
    // decode() turns down.
    length = std::min(length, MAX_EVENT);
    if (event && length) std::memcpy(b.data.data() + 1, event, length);
    b.length += event ? length : 0;
    return b;
}

bool decode(const uint8_t* data, size_t length, Message& out)
{
    // After a failure out may be partly filled, so it counts only when the result is true.
    out = Message{};
    if (!data || length == 0 || length > MAX_MESSAGE) return false;
    out.type = data[0];
    const uint8_t* p = data + 1;
    const size_t left = length - 1;
    switch (out.type) {
    case C_WANT:
        if (left < 1 + RECORD_LENGTH) return false;
        out.version = p[0];
        std::memcpy(out.record.data(), p + 1, RECORD_LENGTH);
        return readName(p + 1 + RECORD_LENGTH, left - 1 - RECORD_LENGTH, out.name);
    case S_START:
        if (left < 1 + RECORD_LENGTH || p[0] > 1) return false;
        out.flag = p[0];
        std::memcpy(out.record.data(), p + 1, RECORD_LENGTH);
        return readName(p + 1 + RECORD_LENGTH, left - 1 - RECORD_LENGTH, out.name);
    case C_READY:
    case C_LEAVE:
    case S_QUEUED:
    case S_READY:
        return left == 0;
    case C_END:
        if (left != 1 || p[0] > 1) return false;
        out.flag = p[0];
        return true;
    case S_RESULT:
    case S_REFUSED:
        if (left != 1) return false;
        out.flag = p[0];
        return true;
    case C_EVENT:
    case S_EVENT:
        if (left < 1 || left > MAX_EVENT) return false;
        std::memcpy(out.event.data(), p, left);
        out.eventLength = left;
        return true;
    default:
        return false;
    }
}

std::string cleanName(const std::string& name)
{
    std::string out;
    // Unsigned, so bytes of 0x80 and up, parts of UTF-8 characters, are not taken for control
    // bytes.
    for (unsigned char c : name) out += (c < 0x20 || c == 0x7f) ? ' ' : char(c);
    if (out.size() > MAX_NAME) {
        // out[cut] is the first byte dropped. With 23 letters and then a two-byte character,
        // out[24] is its second half, so cut goes to 23 and the whole character is left out.
        size_t cut = MAX_NAME;
        // Step back over continuation bytes so no character is split.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

int moveEventKind(const uint8_t* event, size_t length)
{
    return event && length ? event[0] : 0;
}

const char* checkMoveEvent(const uint8_t* event, size_t length)
{
    if (!event || length == 0) return "empty event";
    const int kind = event[0];
    if (kind < 1 || kind > 6) return "unknown kind";
    // Comes before any value is read: it keeps valueAt() inside the event. Kind 4 has six values,
    // so 1 + 4 * 6 = 25 bytes.
    if (length != EVENT_LENGTH[kind]) return "wrong length for its kind";
    auto slotOk = [&](int i) { const int32_t s = valueAt(event, i); return s >= 0 && s <= 2; };
    auto cellOk = [&](int i) { const int32_t v = valueAt(event, i); return v >= 0 && v <= MAX_CELL_INDEX; };
    switch (kind) {
    case 1:
    case 2:
        if (!slotOk(0)) return "slot out of range";
        break;
    case 3:
    case 4:
        if (!slotOk(0)) return "slot out of range";
        if (!cellOk(1) || !cellOk(2)) return "cell out of range";
        // Kind 4 is laid out like kind 3, with three shapes after the cell.
        if (kind == 4 && !(isDealCode(valueAt(event, 3)) && isDealCode(valueAt(event, 4)) && isDealCode(valueAt(event, 5))))
            return "unknown piece shape";
        break;
    case 5:
        if (!(isDealCode(valueAt(event, 0)) && isDealCode(valueAt(event, 1)) && isDealCode(valueAt(event, 2))))
            return "unknown piece shape";
        break;
    default:
        break;
    }
    return nullptr;
}

bool splitAddress(const std::string& text, std::string& host, uint16_t& port)
{
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    const std::string p = text.substr(colon + 1);
    // Five digits at most keep stoul() from overflowing, and the digit test bars the signs and
    // spaces it would accept. 99999 gets past this and fails the range check.
    if (p.size() > 5 || p.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long n = std::stoul(p);
    if (n > 65535) return false;
    host = text.substr(0, colon);
    port = uint16_t(n);
    // host and port are already written here, so use them only on true.
    return host.find_first_of(" \t/") == std::string::npos;
}

} // namespace match
