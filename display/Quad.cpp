// Bounding box of a collection of quadrilaterals.
#include "display/Quad.h"

#include <algorithm>

bool CBoundingBox::Enclose(const std::vector<CQuad>& quads)
{
    // An empty input leaves the box as it was; RenderIntermediate then drops its picture.
    if (quads.empty()) return true;
    // Starting from a real corner rather than 0 keeps the box tight: corners at x 10 to 20 give
    // minX 10, not 0.
    const CPointF& first = quads.front().corner[0];
    minX = maxX = first.x;
    minY = maxY = first.y;
    for (const CQuad& quad : quads) {
        for (const CPointF& p : quad.corner) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    return false;
}
