// CFreeTypeFont: a scalable font file from the game data, read through the engine's file
// factory (loose files and archive entries alike) and rendered unhinted by FreeType. Live
// instances that opened the same file share its bytes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "text/Font.h"
#include "text/FreeTypeFace.h"

class CFileFactory;

class CFreeTypeFont : public CFont {
public:
    explicit CFreeTypeFont(std::shared_ptr<const CFileFactory> files);
    ~CFreeTypeFont() override;
    CFreeTypeFont(const CFreeTypeFont&) = delete;
    CFreeTypeFont& operator=(const CFreeTypeFont&) = delete;

    // `face` is a file name in the game data. Fails only when the file cannot be read; a file
    // FreeType cannot parse opens without a face, so its glyphs are all missing. Bold and
    // italic are not synthesized for font files.
    bool Open(const std::string& face, int charset, int size, bool bold, bool italic) override;
    bool GetGlyph(int code, CGlyph& glyph) override;

private:
    using CBytes = std::shared_ptr<const std::vector<uint8_t>>;
    // The bytes of `name` held by another live instance; empty when none has them.
    CBytes FindShared(const std::string& name) const;
    // Reads the whole file `name`; empty on failure.
    CBytes ReadFile(const std::string& name) const;

    std::shared_ptr<const CFileFactory> files;
    std::string faceName;
    CBytes bytes;
    CFreeTypeFace face;
    int baseline = 0;
};
