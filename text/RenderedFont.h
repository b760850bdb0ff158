// CRenderedFont: glyphs from a prerendered font file (face + "_" + size + ".rft") of the game
// data, each entry decoded by the image decoders into one reused surface.
#pragma once

#include <memory>
#include <string>

#include "text/Font.h"

class CFileFactory;
class CSurface;
class IImageLoader;

class CRenderedFont : public CFont {
public:
    CRenderedFont(std::shared_ptr<const CFileFactory> files, std::shared_ptr<IImageLoader> decoder);
    ~CRenderedFont() override;

    // Fails when the file has neither a header nor a glyph for "A". Bold and italic come
    // from the file's own pictures and are not applied.
    bool Open(const std::string& face, int charset, int size, bool bold, bool italic) override;
    bool GetGlyph(int code, CGlyph& glyph) override;

private:
    // Reads the "rft3" header of the open file into the metrics and the colour flag; true
    // when the file has no header entry.
    bool ReadHeader();

    std::shared_ptr<const CFileFactory> files;
    std::shared_ptr<IImageLoader> decoder;
    std::string fileName;
    bool color32 = false;
    std::shared_ptr<CSurface> picture;
};
