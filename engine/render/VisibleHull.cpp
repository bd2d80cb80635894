#include "engine/render/VisibleHull.h"

#include <algorithm>
#include <limits>

namespace eng {

namespace {

struct P {
    double x, y;
};

double cross(const P& o, const P& a, const P& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Convex hull, counter-clockwise in a y-up sense (monotone chain), no collinear corners.
std::vector<P> hullOf(std::vector<P> pts)
{
    std::sort(pts.begin(), pts.end(), [](const P& a, const P& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3) return pts;
    std::vector<P> h(2 * pts.size());
    size_t k = 0;
    for (const P& p : pts) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p) <= 0) --k;
        h[k++] = p;
    }
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    h.resize(k - 1);
    return h;
}

// Merges one edge away at a time: its two neighbours are extended until they
// meet, which adds a small triangle outside (the polygon only grows). The
// edge whose triangle is smallest goes first.
void reduce(std::vector<P>& poly, int maxCorners)
{
    while (int(poly.size()) > maxCorners) {
        const size_t n = poly.size();
        double best = std::numeric_limits<double>::infinity();
        size_t bestEdge = n;
        P bestPoint{};
        for (size_t i = 0; i < n; ++i) {
            const P& a = poly[(i + n - 1) % n];
            const P& b = poly[i];
            const P& c = poly[(i + 1) % n];
            const P& d = poly[(i + 2) % n];
            // Lines a->b and d->c, extended beyond b and beyond c.
            const double rx = b.x - a.x, ry = b.y - a.y, sx = c.x - d.x, sy = c.y - d.y;
            const double den = rx * sy - ry * sx;
            if (den == 0) continue;
            const double t = ((c.x - b.x) * sy - (c.y - b.y) * sx) / den;
            const double u = ((c.x - b.x) * ry - (c.y - b.y) * rx) / den;
            if (t < 0 || u < 0) continue;   // the lines meet on the inside
            const P x{b.x + t * rx, b.y + t * ry};
            const double area = std::abs(cross(b, x, c)) / 2;
            if (area < best) {
                best = area;
                bestEdge = i;
                bestPoint = x;
            }
        }
        if (bestEdge == n) return;   // cannot happen for a convex polygon of five or more corners
        poly[bestEdge] = bestPoint;
        poly.erase(poly.begin() + long((bestEdge + 1) % n));
    }
}

} // namespace

std::vector<Vec2> visibleHull(const uint8_t* rgba, int w, int h, int pitch, int maxCorners)
{
    std::vector<P> pts;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = rgba + size_t(y) * size_t(pitch);
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x) {
            if (row[size_t(x) * 4 + 3] == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        // A pixel's centre is at +0.5; a filtered sample within one pixel of it reads it.
        pts.push_back({first - 0.5, y - 0.5});
        pts.push_back({last + 1.5, y - 0.5});
        pts.push_back({first - 0.5, y + 1.5});
        pts.push_back({last + 1.5, y + 1.5});
    }
    if (pts.empty()) return {};
    std::vector<P> poly = hullOf(std::move(pts));
    reduce(poly, std::max(maxCorners, 4));
    std::vector<Vec2> out;
    out.reserve(poly.size());
    for (const P& p : poly) out.push_back({float(p.x), float(p.y)});
    return out;
}

} // namespace eng
