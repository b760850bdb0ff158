// The reference scene: one layer tree, built from code, that uses every drawing feature of the
// compositor: a background, layers with opacity, scale, rotation, mirroring, clip and mask,
// each blend mode, nested containers and a container drawn through an offscreen picture.
// Tests compare its picture between renderers and with golden pictures; benchmarks time it.
#pragma once

#include <memory>

class CVelmoraLayer;
class IGraphicsRenderer;

// The scene for a screen of width x height (every place and size follows the screen size), on
// surfaces and layers made by `renderer`.
std::shared_ptr<CVelmoraLayer> BuildReferenceScene(const std::shared_ptr<IGraphicsRenderer>& renderer, int width,
                                                   int height);
// Moves the animated layers to `frame`: one turns, one slides, one fades.
void AnimateReferenceScene(CVelmoraLayer& root, int frame);
