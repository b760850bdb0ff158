// The reference message window: a translucent panel and a text layer with Japanese and Latin
// text, ruby, outline, shadow and a link, drawn with the IPA Gothic font file. Golden pictures
// of both renderers and the text layer benchmark use it.
#pragma once

#include <memory>
#include <string>

class CLinkableTextLayer;
class IGraphicsRenderer;
class ILayer;

// The font file the window is set in.
extern const char* const messageFontFile;

struct CMessageScene {
    std::shared_ptr<ILayer> panel;
    std::shared_ptr<CLinkableTextLayer> text;
};

// A window filling width x height with text of `size` pixels. `face` names the font file; the
// glyph cache is shared by the whole process, so a caller drawing the same text with a second
// renderer passes another spelling of the same file to get glyph pages of that renderer.
CMessageScene BuildMessageScene(const std::shared_ptr<IGraphicsRenderer>& renderer, int width, int height, int size,
                                const std::string& face);
// Prints the window's page: the opening lines of a story, ruby over its names, a line in
// English, and a link. `repeat` prints the body that many times (to fill a larger window).
void PrintMessagePage(CLinkableTextLayer& text, int repeat);
