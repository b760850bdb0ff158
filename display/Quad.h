// CQuad: the screen quadrilateral of a display object (its four corners through its matrix),
// and the axis-parallel bounding box of a collection of them.
#pragma once

#include <vector>

#include "display/Matrix2D.h"

struct CQuad {
    CPointF corner[4];
};

struct CBoundingBox {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;

    // The smallest box holding every corner of `quads`. Returns true when `quads` is empty
    // (the box is then left unchanged).
    bool Enclose(const std::vector<CQuad>& quads);
};
