// Prerendered fonts: choosing the file, reading its header and decoding glyph entries.
#include "text/RenderedFont.h"

#include "base/Charset.h"
#include "files/Ini.h"
#include "graphics/MemorySurface.h"
#include "graphics/image/ImageLoader.h"
#include "text/RenderedFontFile.h"

namespace {
// Codes drawn as empty space when the file has no picture for them.
bool IsFullWidthSpace(int code, int mode)
{
    return code == 0x3000 || (code == 0x8140 && mode == CCharset::SHIFT_JIS);
}
constexpr uint32_t maxHeaderSize = 64 * 1024;
}

CRenderedFont::CRenderedFont(std::shared_ptr<const CFileFactory> files, std::shared_ptr<IImageLoader> decoder)
    : files(std::move(files)), decoder(std::move(decoder)), picture(std::make_shared<CSurface>())
{
}

CRenderedFont::~CRenderedFont() = default;

bool CRenderedFont::ReadHeader()
{
    CRenderedFontFile file(files);
    // Only an "rft3" file gives code 0 an entry (index 0), so "rft0", "rft1" and "rft2" files
    // always report no header here. A header entry over 64 KiB also counts as none.
    if (file.Open(fileName, 0) || file.GetSize() > maxHeaderSize) return true;
    std::string text(static_cast<size_t>(file.GetSize()), '\0');
    // Read may return fewer bytes than asked, so the string shrinks to what arrived and the parser
    // sees no trailing zero bytes.
    text.resize(file.Read(text.data(), static_cast<uint32_t>(text.size())));
    CIni ini;
    ini.Parse(text);
    strikeoutSize = ini.GetInt("FONT", "STRIKEOUT_SIZE");
    strikeoutPosition = ini.GetInt("FONT", "STRIKEOUT_POSITION");
    underlineSize = ini.GetInt("FONT", "UNDERSCORE_SIZE");
    underlinePosition = ini.GetInt("FONT", "UNDERSCORE_POSITION");
    // For "rft3" the file's signature never marks 32-bit pictures, so the colour depth comes only
    // from this key.
    color32 = ini.GetInt("FONT", "COLOR_32") != 0;
    return false;
}

bool CRenderedFont::Open(const std::string& face, int charset, int newSize, bool bold, bool italic)
{
    (void)charset;
    (void)bold;
    (void)italic;
    // An invalid size fails before anything changes, so the font that was open stays usable.
    if (!IsValidSize(newSize)) return true;
    const std::string previous = fileName;
    fileName = face + "_" + std::to_string(newSize) + ".rft";
    // Cleared so that a file without a header gets zero line metrics instead of the previous
    // font's.
    strikeoutSize = strikeoutPosition = underlineSize = underlinePosition = 0;
    // Without a header the file must at least hold a glyph for 'A', and its signature ("rft2")
    // decides the colour depth. On failure the previous file name comes back.
    if (ReadHeader()) {
        CRenderedFontFile file(files);
        if (file.Open(fileName, 'A')) {
            fileName = previous;
            return true;
        }
        color32 = file.Is32Bit();
    }
    // The size only changes on success; GetGlyph uses it for the blank advances.
    size = newSize;
    return false;
}

bool CRenderedFont::GetGlyph(int code, CGlyph& glyph)
{
    if (fileName.empty() || !decoder) return true;
    // Each glyph gets its own view of its entry, which is handed to the decoder as an ordinary
    // file.
    auto file = std::make_shared<CRenderedFontFile>(files);
    // An empty entry is no picture either: spaces stay spaces.
    if (file->Open(fileName, code) || file->GetSize() <= 0) {
        // The half-width space is half the size, rounded up: size 24 gives 12 by 24, size 25 gives
        // 13 by 25.
        if (code == 0x20) glyph = CGlyph::Blank((size + 1) / 2, size);
        else if (IsFullWidthSpace(code, charsetMode)) glyph = CGlyph::Blank(size, size);
        else return true;
        return false;
    }
    // An empty or undecodable entry, or a picture of the wrong kind, is a missing glyph.
    const ISurface::PIXEL_BITS wanted = color32 ? ISurface::BITS_32 : ISurface::BITS_8;
    if (decoder->Load(picture, file) || picture->GetPixelBits() != wanted) return true;
    if (picture->GetWidth() <= 0 || picture->GetHeight() <= 0) return true;
    glyph = CGlyph();
    // The bitmap is taken from the one reused surface, so it shows this glyph only until the next
    // decode into that surface.
    glyph.bitmap = picture->GetLine(0);
    // The picture is the whole cell, so the advance and height equal the bitmap's own.
    glyph.cellWidth = glyph.bitmapWidth = picture->GetWidth();
    glyph.cellHeight = glyph.bitmapRows = picture->GetHeight();
    // The depth check above guarantees the surface has this many bytes per pixel.
    glyph.bytesPerPixel = color32 ? 4 : 1;
    glyph.pitch = picture->GetPitch();
    return false;
}
