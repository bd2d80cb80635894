/*
 * Turns a game into one framed byte string and back. encode writes the fields through Writer in a
 * fixed order and frame adds the header and checksum; decode checks the frame first, then reads
 * the payload through Reader in that same order, so a field added or moved on one side has to
 * change on the other. Reader keeps its first failure and returns zeros after it, which lets
 * decode read several fields before testing ok. The result is built in a local record and reaches
 * the caller only once the checks have passed.
 */
#include "board/model/GameRecord.h"

#include <cstring>

namespace {

constexpr char MAGIC[4] = {'T', 'S', 'G', 'M'};
constexpr int32_t MAX_STAGE = 100000;

// Hashes the first n bytes only, so frame can hash what it has written so far and decode can leave
// out the eight checksum bytes at the end.
uint64_t fnv1a(const std::string& bytes, size_t n)
{
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < n; ++i) {
        // The cast keeps a byte such as 0xF0 from being sign-extended where char is signed, which
        // would give another hash.
        h ^= uint8_t(bytes[i]);
        h *= 1099511628211ull;
    }
    return h;
}

struct Writer {
    std::string out;
    void u8(unsigned v) { out.push_back(char(uint8_t(v))); }
    void u32(uint32_t v)
    {
        // Shifting gives the lowest byte first on any machine: 0x01020304 goes out as 04 03 02 01.
        for (int i = 0; i < 4; ++i) out.push_back(char(uint8_t(v >> (8 * i))));
    }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void u64(uint64_t v)
    {
        for (int i = 0; i < 8; ++i) out.push_back(char(uint8_t(v >> (8 * i))));
    }
};

// A cursor over the bytes from at up to end. It holds a reference, so the string must outlive it,
// and end must lie within the string because bytes checks against end alone.
struct Reader {
    const std::string& in;
    size_t at = 0, end = 0;
    bool ok = true;
    const char* why = nullptr;

    bool fail(const char* reason)
    {
        // The first reason is the one reported; a later failure may merely follow from it.
        if (ok) why = reason;
        ok = false;
        return false;
    }
    uint64_t bytes(int n)
    {
        // at never passes end, so the subtraction cannot wrap. A short read consumes nothing: with
        // three bytes left, u32 fails and at stays where it was.
        if (!ok || end - at < size_t(n)) return fail("cut short"), 0;
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= uint64_t(uint8_t(in[at + size_t(i)])) << (8 * i);
        at += size_t(n);
        return v;
    }
    unsigned u8() { return unsigned(bytes(1)); }
    uint32_t u32() { return uint32_t(bytes(4)); }
    int32_t i32() { return int32_t(u32()); }
    uint64_t u64() { return bytes(8); }
    bool flag()
    {
        const unsigned v = u8();
        if (v > 1) fail("a flag that is neither 0 nor 1");
        return v == 1;
    }
    // The argument is the refusal text for a negative value. That value is still returned, so
    // callers go by ok.
    int32_t count(const char* what)
    {
        const int32_t v = i32();
        if (v < 0) fail(what);
        return v;
    }
};

// With nine colours this accepts 0 to 8, 99 and 100.
bool validContent(int code)
{
    return code == CELL_EMPTY || code == CELL_HP || (code >= 0 && code < MissionState::COLOURS);
}

bool validShown(int code)
{
    return code == CELL_EMPTY || (code >= 0 && code < MissionState::COLOURS);
}

} // namespace

std::string GameRecord::encode() const
{
    Writer p;
    p.i32(mode);
    p.i32(stage);
    p.i32(board.side());
    // Cells go out without their positions, so decode must walk the same loops and skip the same
    // corners. Each cell takes ten bytes, which makes 610 for the 61 cells of a side-5 board.
    for (int a = 0; a < board.size(); ++a)
        for (int b = 0; b < board.size(); ++b) {
            if (!board.onBoard(a, b)) continue;
            const CellState& c = board.at(a, b);
            p.i32(c.code);
            p.i32(c.hits);
            p.u8(c.frozen);
            p.u8(c.usable);
        }
    for (const Piece& piece : tray) {
        p.i32(piece.code);
        p.u8(piece.frozen);
    }
    p.i32(score);
    p.i32(moveCount);
    p.i32(mission.type);
    p.i32(mission.scoreGoal);
    p.i32(mission.lifeLeft);
    p.i32(mission.lifeTotal);
    p.i32(mission.iceLeft);
    p.i32(mission.iceTotal);
    for (int v : mission.colorLeft) p.i32(v);
    for (int v : mission.colorTotal) p.i32(v);
    for (int v : mission.colorShown) p.i32(v);
    p.u8(mission.iceBroken);
    p.u8(continueLeft);
    p.u64(random.state);
    return frame(p.out);
}

std::string GameRecord::frame(const std::string& payload)
{
    Writer w;
    w.out.append(MAGIC, sizeof MAGIC);
    w.u32(VERSION);
    w.u32(uint32_t(payload.size()));
    w.out += payload;
    w.u64(fnv1a(w.out, w.out.size()));
    return w.out;
}

bool GameRecord::decode(const std::string& bytes, GameRecord& out, std::string& why)
{
    const auto refuse = [&](const char* reason) {
        why = reason;
        return false;
    };
    // Twelve bytes of header and eight of checksum. The size subtractions below rely on this test
    // to keep from wrapping.
    if (bytes.size() < 12 + 8) return refuse("too short for a saved game");
    if (std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0) return refuse("not a saved game");
    Reader head{bytes, 4, 12};
    // Declarators are initialised from left to right, so the version is read before the length;
    // the paired reads further down depend on this too.
    const uint32_t version = head.u32(), length = head.u32();
    if (version != VERSION) return refuse("a saved game of another version");
    if (length != bytes.size() - 12 - 8) return refuse("its length does not match the file");
    Reader sum{bytes, bytes.size() - 8, bytes.size()};
    if (sum.u64() != fnv1a(bytes, bytes.size() - 8)) return refuse("its checksum does not match");

    Reader r{bytes, 12, bytes.size() - 8};
    GameRecord g;
    g.mode = r.i32();
    g.stage = r.i32();
    const int32_t side = r.i32();
    if (r.ok && g.mode != MODE_STAGE && g.mode != MODE_ENDLESS) r.fail("an unknown game mode");
    if (r.ok && (g.stage < 0 || g.stage > MAX_STAGE)) r.fail("a stage out of range");
    if (r.ok && side != 5 && side != 6) r.fail("a board side other than 5 or 6");
    // The board and the cell loops are sized by side, so a bad one has to stop here.
    if (!r.ok) return refuse(r.why);
    g.board.reset(side);
    for (int a = 0; a < g.board.size() && r.ok; ++a)
        for (int b = 0; b < g.board.size() && r.ok; ++b) {
            if (!g.board.onBoard(a, b)) continue;
            const int32_t code = r.i32(), hits = r.i32();
            const bool frozen = r.flag(), usable = r.flag();
            // This leaves the inner loop only; the test of r.ok in the outer condition ends the
            // rest.
            if (!r.ok) break;
            // Content stays while it has hits; an empty cell has none.
            if (!validContent(code) || (code == CELL_EMPTY) != (hits < 1)) r.fail("a cell whose content and hits disagree");
            g.board.setContent(a, b, code, hits);
            g.board.setFrozen(a, b, frozen);
            g.board.setUsable(a, b, usable);
        }
    // From here the reads run on even after a failure, since Reader then yields zeros and keeps
    // its first reason; the final test of r.ok refuses the record.
    for (Piece& piece : g.tray) {
        piece.code = r.i32();
        piece.frozen = r.flag();
        if (r.ok && piece.code != Piece::NO_CODE && !Piece::isDealCode(piece.code)) r.fail("a tray piece of no known shape");
        if (r.ok && piece.empty() && piece.frozen) r.fail("an empty tray place that is frozen");
    }
    g.score = r.count("a score below zero");
    g.moveCount = r.count("a move count below zero");
    g.mission.type = r.i32();
    if (r.ok && g.mission.type != MISSION_NONE && g.mission.type != MISSION_SCORE && g.mission.type != MISSION_LIFE &&
        g.mission.type != MISSION_ICE && g.mission.type != MISSION_COLOR)
        r.fail("an unknown mission type");
    g.mission.scoreGoal = r.i32();
    g.mission.lifeLeft = r.count("a count below zero");
    g.mission.lifeTotal = r.count("a count below zero");
    g.mission.iceLeft = r.count("a count below zero");
    g.mission.iceTotal = r.count("a count below zero");
    for (int& v : g.mission.colorLeft) v = r.count("a count below zero");
    for (int& v : g.mission.colorTotal) v = r.count("a count below zero");
    for (int& v : g.mission.colorShown) {
        v = r.i32();
        if (r.ok && !validShown(v)) r.fail("a shown colour that is no colour");
    }
    g.mission.iceBroken = r.flag();
    g.continueLeft = uint8_t(r.u8());
    // One bit for each of three places makes 7 the highest value.
    if (r.ok && g.continueLeft > 7) r.fail("continue pieces beyond the three places");
    g.random.state = r.u64();
    if (r.ok && r.at != r.end) r.fail("bytes after the record");
    if (!r.ok) return refuse(r.why);
    // A refused record leaves out untouched, and a good one leaves why untouched.
    out = g;
    return true;
}
