// Choosing the renderer: one ordered table of backends, the first that starts on the window wins.
#pragma once

#include <memory>

class IGraphicsRenderer;
class IWindow;

// Starts the first renderer of the table ("opengl", then "software") that initialises on
// `window`; with forceSoftware only the software one is tried. A hardware renderer that fails
// is dropped without a message. `software` tells which kind started. Null when none starts
// (the window has no client area).
std::shared_ptr<IGraphicsRenderer> CreateRenderer(IWindow& window, bool forceSoftware, bool& software);
