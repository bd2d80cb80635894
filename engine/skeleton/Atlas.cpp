// The atlas text: "atlas 1", one page, named rectangles of it.
#include "engine/skeleton/SkeletonData.h"

#include <charconv>
#include <unordered_set>

namespace eng::skel {

namespace {

// Turns atlas text into a checked AtlasData and finds its regions by name. parseAtlas cuts the
// text into lines, splits each on blanks and expects the version line first, then a single page,
// then regions that must fit inside that page, so the order of statements matters. The first bad
// line stops the parse, and whatever was read before it stays in the output.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Splits one line into at most `cap` fields; returns the field count, or cap + 1
// when there are more.
int splitFields(std::string_view line, std::string_view* fields, int cap)
{
    int n = 0;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        if (i >= line.size()) break;
        size_t j = i;
        while (j < line.size() && !isSpace(line[j])) ++j;
        // Tested only once another field has been found, so blanks after the last allowed field do
        // not count as one more, and nothing is written past `fields`.
        if (n == cap) return cap + 1;
        fields[n++] = line.substr(i, j - i);
        i = j;
    }
    return n;
}

// The whole field must be the number: "12px", "+5" and a value too large for int all fail.
bool toInt(std::string_view s, int& out)
{
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

} // namespace

int AtlasData::findRegion(std::string_view name) const
{
    for (size_t i = 0; i < regions.size(); ++i)
        if (regions[i].name == name) return int(i);
    return -1;
}

bool parseAtlas(std::string_view text, AtlasData& out, std::string& error)
{
    out = AtlasData{};
    bool versionSeen = false, pageSeen = false;
    // Holds views into `text`, not copies, so it must not outlive the call.
    std::unordered_set<std::string_view> names;
    int lineNo = 0;
    size_t pos = 0;
    auto fail = [&](const char* why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    // With `<=`, text ending in a newline yields one last empty line, which is skipped; `pos` then
    // passes the size and ends the loop.
    while (pos <= text.size()) {
        // Lines end at \n, \r\n or a lone \r.
        size_t end = pos;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        std::string_view line = text.substr(pos, end - pos);
        const bool crlf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
        pos = end + (crlf ? 2 : 1);
        ++lineNo;

        std::string_view f[6];
        const int n = splitFields(line, f, 6);
        // The count is tested first because `f[0]` is empty on a blank line and has no first
        // character.
        if (n == 0 || f[0][0] == '#') continue;
        if (!versionSeen) {
            if (n != 2 || f[0] != "atlas" || f[1] != "1") return fail("expected 'atlas 1' first");
            versionSeen = true;
        } else if (f[0] == "page" && n == 4) {
            if (pageSeen) return fail("a second page");
            int w = 0, h = 0;
            if (!toInt(f[2], w) || !toInt(f[3], h) || w <= 0 || h <= 0) return fail("page size must be two positive numbers");
            if (f[1].front() == '/') return fail("the page must be relative to the atlas");
            out.page = std::string(f[1]);
            out.pageW = w;
            out.pageH = h;
            pageSeen = true;
        } else if (f[0] == "region" && n == 6) {
            if (!pageSeen) return fail("a region before the page");
            Region r;
            if (!toInt(f[2], r.x) || !toInt(f[3], r.y) || !toInt(f[4], r.w) || !toInt(f[5], r.h))
                return fail("region needs whole numbers x y w h");
            // In 64 bits so that huge numbers cannot wrap around into the page.
            if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || int64_t(r.x) + r.w > out.pageW ||
                int64_t(r.y) + r.h > out.pageH)
                return fail("region outside the page");
            if (!names.insert(f[1]).second) return fail("region named twice");
            r.name = std::string(f[1]);
            out.regions.push_back(std::move(r));
        } else {
            return fail("unknown statement");
        }
    }
    if (!versionSeen) {
        error = "empty atlas";
        return false;
    }
    if (!pageSeen) {
        error = "no page";
        return false;
    }
    return true;
}

} // namespace eng::skel
