// The OpenGL 3.3 core API for the hardware renderer's sources. The functions are linked
// directly from the system's libGL (glvnd dispatches them to the current context), so no loader
// is needed. Include only from .cpp files in this folder.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
