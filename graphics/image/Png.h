// CPng: the PNG decoder (every colour type and bit depth, interlaced or not, with the text
// chunks) and the PNG encoder used for screenshots.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "graphics/image/ImageLoader.h"

class CPng : public IImageLoader {
public:
    // Keyword to text of the text chunks (tEXt, zTXt, iTXt).
    using CTextMap = std::map<std::string, std::string>;
    // Where Save puts the encoded file. With countOnly the bytes are counted in size and not
    // kept (to learn the size of a picture before storing it).
    struct CBuffer {
        bool countOnly = false;
        std::vector<uint8_t> data;
        size_t size = 0;
    };

    // "png", "PNG".
    void GetExtensions(std::vector<std::string>& out) const override;
    // Greyscale becomes BITS_8; RGB and palettes without transparency BITS_24; palettes with a
    // transparency chunk, greyscale with alpha and RGBA BITS_32; 16-bit samples are rounded
    // to 8. An empty target only reads the header and the text chunks. True on failure.
    // The file is streamed, never copied whole: the peak memory is the picture itself.
    bool Load(const std::shared_ptr<ISurface>& target, const CFilePtr& file) override;

    // Encodes a BITS_8 (grey), BITS_24 (RGB) or BITS_32 (RGBA) surface without filtering at
    // zlib level `level` (0 to 9), with one uncompressed text chunk per entry of text; the
    // bytes are appended to out. True on failure.
    bool Save(const std::shared_ptr<ISurface>& surface, CBuffer& out, int level, const CTextMap& text);
    bool Save(const std::shared_ptr<ISurface>& surface, CBuffer& out, int level)
    {
        return Save(surface, out, level, CTextMap());
    }

    // The text chunks of the last file decoded (replaced by every decode).
    const CTextMap& GetText() const { return text; }

private:
    CTextMap text;
};
