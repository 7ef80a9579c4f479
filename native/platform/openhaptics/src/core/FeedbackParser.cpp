#include "FeedbackParser.h"

#include <GL/gl.h>

#include <climits>

namespace omnisim {

int feedbackBufferFloats(int vertexHint) {
    if (vertexHint <= 0) return 0;
    if (vertexHint > INT_MAX / 4) return INT_MAX;
    return vertexHint * 4;
}

namespace {

class Reader {
public:
    Reader(const float* v, int n) : values(v), count(n) {}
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

}  // namespace

FeedbackParse parseFeedback3D(const float* values, int count, const Unprojector& unproject,
                              bool frontFaceCcw) {
    FeedbackParse out;
    Reader in(values, count);
    auto truncated = [&] { out.truncated = true; return out; };
    while (!in.atEnd()) {
        int token = static_cast<int>(in.next());
        switch (token) {
        case GL_POINT_TOKEN: {
            if (!in.has(3)) return truncated();
            Vec3 w;
            if (unproject(in.vertex(), w)) out.geometry.points.push_back(w);
            break;
        }
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN: {
            if (!in.has(6)) return truncated();
            Vec3 a, b;
            bool ok = unproject(in.vertex(), a);
            ok = unproject(in.vertex(), b) && ok;
            if (ok) out.geometry.segments.push_back({a, b});
            break;
        }
        case GL_POLYGON_TOKEN: {
            if (!in.has(1)) return truncated();
            int n = static_cast<int>(in.next());
            if (n < 0 || !in.has(3 * n)) return truncated();
            Polygon poly;
            bool ok = true;
            for (int i = 0; i < n; ++i) {
                Vec3 w;
                ok = unproject(in.vertex(), w) && ok;
                poly.vertices.push_back(w);
            }
            if (!ok || n < 3) break;
            poly.normal = polygonNormal(poly.vertices);
            if (!frontFaceCcw) poly.normal = -poly.normal;
            out.geometry.polygons.push_back(std::move(poly));
            break;
        }
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            if (!in.has(3)) return truncated();
            in.skip(3);
            break;
        case GL_PASS_THROUGH_TOKEN:
            if (!in.has(1)) return truncated();
            in.skip(1);
            break;
        default:
            // Not a token GL writes in GL_3D mode: the rest cannot be trusted.
            return truncated();
        }
    }
    return out;
}

}  // namespace omnisim
