/*
 * Turns the float records GL writes in feedback mode into points, segments and polygons, mapping
 * each vertex through the caller's unprojector. parseFeedback3D empties the point and segment
 * lists, then readRecords walks the buffer with a Reader that only moves forward, one token and
 * its payload at a time. Polygon slots from an earlier parse are overwritten in place, so the
 * number kept is counted apart from the vector's size.
 */
#include "FeedbackParser.h"

#include <GL/gl.h>

#include <climits>

namespace omnisim {

int feedbackBufferFloats(int vertexHint, int floatsPerVertex) {
    if (vertexHint <= 0 || floatsPerVertex <= 0) return 0;
    // Dividing first keeps the product from overflowing int: 65536 vertices at 4 floats give
    // 262144, while a hint above INT_MAX / 4 yields INT_MAX.
    if (vertexHint > INT_MAX / floatsPerVertex) return INT_MAX;
    return vertexHint * floatsPerVertex;
}

namespace {

class Reader {
public:
    Reader(const float* v, int n) : values(v), count(n) {}
    // next() and vertex() check no bounds, so has() must succeed for the whole payload before
    // either is called.
    bool has(int n) const { return pos + n <= count; }
    float next() { return values[pos++]; }
    Vec3 vertex() {
        Vec3 w(values[pos], values[pos + 1], values[pos + 2]);
        pos += 3;
        return w;
    }
    void skip(int n) { pos += n; }
    bool atEnd() const { return pos >= count; }

private:
    const float* values;
    int count;
    int pos = 0;
};

// Reads records until the end; true when the buffer ends inside one (or holds no token GL
// writes). Polygons go into out.polygons from the start, reusing the slots there; `polygons`
// counts the ones kept.
bool readRecords(Reader& in, const Unprojector& unproject, bool frontFaceCcw, Geometry& out,
                 size_t& polygons) {
    while (!in.atEnd()) {
        int token = static_cast<int>(in.next());
        switch (token) {
        case GL_POINT_TOKEN: {
            if (!in.has(3)) return true;
            Vec3 w;
            if (unproject(in.vertex(), w)) out.points.push_back(w);
            break;
        }
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN: {
            if (!in.has(6)) return true;
            Vec3 a, b;
            bool ok = unproject(in.vertex(), a);
            // The call stands before "&& ok" so that the second vertex is consumed even if the
            // first failed; short-circuiting would leave the reader three floats behind, taking a
            // coordinate for a token.
            ok = unproject(in.vertex(), b) && ok;
            if (ok) out.segments.push_back({a, b});
            break;
        }
        case GL_POLYGON_TOKEN: {
            if (!in.has(1)) return true;
            int n = static_cast<int>(in.next());
            if (n < 0 || !in.has(3 * n)) return true;
            if (polygons == out.polygons.size()) out.polygons.emplace_back();
            Polygon& poly = out.polygons[polygons];
            // Clearing keeps the vector's capacity, which is what makes reusing the slot
            // worthwhile.
            poly.vertices.clear();
            bool ok = true;
            for (int i = 0; i < n; ++i) {
                Vec3 w;
                ok = unproject(in.vertex(), w) && ok;
                poly.vertices.push_back(w);
            }
            if (!ok || n < 3) break;  // the slot is refilled by the next polygon, or dropped
            poly.normal = polygonNormal(poly.vertices);
            if (!frontFaceCcw) poly.normal = -poly.normal;
            ++polygons;
            break;
        }
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            if (!in.has(3)) return true;
            in.skip(3);
            break;
        case GL_PASS_THROUGH_TOKEN:
            if (!in.has(1)) return true;
            in.skip(1);
            break;
        default:
            // Not a token GL writes in GL_3D mode: the rest cannot be trusted.
            return true;
        }
    }
    return false;
}

}  // namespace

bool parseFeedback3D(const float* values, int count, Unprojector unproject, bool frontFaceCcw,
                     Geometry& out) {
    out.points.clear();
    out.segments.clear();
    size_t polygons = 0;
    Reader in(values, count);
    bool truncated = readRecords(in, unproject, frontFaceCcw, out, polygons);
    // Drops slots left from a longer earlier parse, and one holding a rejected polygon: with 10
    // slots and 4 kept, 6 go.
    out.polygons.resize(polygons);
    return truncated;
}

FeedbackParse parseFeedback3D(const float* values, int count, Unprojector unproject,
                              bool frontFaceCcw) {
    FeedbackParse out;
    out.truncated = parseFeedback3D(values, count, unproject, frontFaceCcw, out.geometry);
    return out;
}

}  // namespace omnisim
