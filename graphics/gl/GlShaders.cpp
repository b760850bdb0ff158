// The layer program: one textured quad in target pixels with opacity, an optional mask that
// multiplies alpha, and the colour adjustments that let fixed blending reproduce the multiply
// and screen modes of the software compositor. The copy program shares its vertex shader and
// gives what the layer program gives for an opaque image at full opacity without mask.
#include <cstdio>

#include "graphics/gl/GlApi.h"
#include "graphics/gl/GlContext.h"

namespace {
// Targets are framebuffer objects whose row 0 is the picture's top row, so pixel y maps to
// normalised y without a flip (the presented picture is flipped once, at the end of a frame).
const char* const vertexSource = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 imageCoord;
layout(location = 2) in vec2 maskCoord;
uniform vec2 targetSize;
out vec2 imageUv;
out vec2 maskUv;
void main()
{
    imageUv = imageCoord;
    maskUv = maskCoord;
    gl_Position = vec4(position / targetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// imageFormat: 0 an 8-bit surface (its byte is alpha, colour black), 1 opaque colour (the
// fourth byte is ignored), 2 colour and alpha. maskFormat: -1 none, 0 8-bit, 2 its alpha, 3 a
// rule picture (8-bit) whose grey level r gives the opacity: 255 at or below rule.x, 0 at or
// above rule.y, floor((rule.y - r) x rule.z) between (the software rule mask's arithmetic).
// colorMode: 0 as is; 1 blended toward white by alpha (multiply: dst x colour); 2 blended toward
// black by alpha (screen: colour x (1 - dst) + dst).
const char* const fragmentSource = R"(#version 330 core
in vec2 imageUv;
in vec2 maskUv;
uniform sampler2D image;
uniform sampler2D mask;
uniform int imageFormat;
uniform int maskFormat;
uniform float opacity;
uniform int colorMode;
uniform vec3 rule;
out vec4 result;
void main()
{
    vec4 texel = texture(image, imageUv);
    if (imageFormat == 0) texel = vec4(0.0, 0.0, 0.0, texel.r);
    else if (imageFormat == 1) texel.a = 1.0;
    if (maskFormat == 3) {
        float r = floor(texture(mask, maskUv).r * 255.0 + 0.5);
        float m = r <= rule.x ? 255.0 : r >= rule.y ? 0.0 : clamp(floor((rule.y - r) * rule.z), 0.0, 255.0);
        texel.a *= m / 255.0;
    } else if (maskFormat >= 0) {
        vec4 m = texture(mask, maskUv);
        texel.a *= maskFormat == 0 ? m.r : m.a;
    }
    float a = texel.a * opacity;
    vec3 c = texel.rgb;
    if (colorMode == 1) c = mix(vec3(1.0), c, a);
    else if (colorMode == 2) c *= a;
    result = vec4(c, a);
}
)";

// The layer program's result for imageFormat 1, no mask, opacity 1 and colorMode 0, bit for bit.
const char* const copySource = R"(#version 330 core
in vec2 imageUv;
uniform sampler2D image;
out vec4 result;
void main()
{
    result = vec4(texture(image, imageUv).rgb, 1.0);
}
)";

unsigned Compile(GLenum kind, const char* source)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "OpenGL shader: %s\n", log);
    glDeleteShader(shader);
    return 0;
}

// A linked program of the two shaders, or 0.
unsigned Link(GLuint vertex, GLuint fragment)
{
    GLuint program = vertex && fragment ? glCreateProgram() : 0;
    if (!program) return 0;
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    glDeleteProgram(program);
    return 0;
}
}

bool BuildPrograms(CGlContext::CLayerProgram& layer, CGlContext::CCopyProgram& copy)
{
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, fragmentSource) : 0;
    GLuint copyFragment = vertex ? Compile(GL_FRAGMENT_SHADER, copySource) : 0;
    const GLuint program = Link(vertex, fragment);
    const GLuint copyProgram = Link(vertex, copyFragment);
    // Programs keep their shaders; the names can go.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    if (copyFragment) glDeleteShader(copyFragment);
    if (!program || !copyProgram) {
        if (program) glDeleteProgram(program);
        if (copyProgram) glDeleteProgram(copyProgram);
        return true;
    }
    layer.program = program;
    layer.targetSize = glGetUniformLocation(program, "targetSize");
    layer.imageFormat = glGetUniformLocation(program, "imageFormat");
    layer.maskFormat = glGetUniformLocation(program, "maskFormat");
    layer.opacity = glGetUniformLocation(program, "opacity");
    layer.colorMode = glGetUniformLocation(program, "colorMode");
    layer.rule = glGetUniformLocation(program, "rule");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "image"), 0);
    glUniform1i(glGetUniformLocation(program, "mask"), 1);
    copy.program = copyProgram;
    copy.targetSize = glGetUniformLocation(copyProgram, "targetSize");
    glUseProgram(copyProgram);
    glUniform1i(glGetUniformLocation(copyProgram, "image"), 0);
    return false;
}
