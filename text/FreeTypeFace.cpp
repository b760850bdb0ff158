// FreeType faces: opening, cell-height sizing and unhinted anti-aliased rendering.
#include "text/FreeTypeFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

CFreeTypeFace::CFreeTypeFace()
{
    // A failed init leaves the library null, so every later open fails and the destructor skips
    // FT_Done_FreeType.
    if (FT_Init_FreeType(&library)) library = nullptr;
}

CFreeTypeFace::~CFreeTypeFace()
{
    // The face goes before the library, because FT_Done_FreeType frees every face still on it and
    // a later FT_Done_Face would touch freed memory.
    Close();
    if (library) FT_Done_FreeType(library);
}

void CFreeTypeFace::Close()
{
    if (face) FT_Done_Face(face);
    face = nullptr;
}

bool CFreeTypeFace::OpenMemory(const uint8_t* data, size_t length)
{
    // Closing first means a failed open leaves no face rather than the previous one.
    Close();
    if (!library || !data) return true;
    if (FT_New_Memory_Face(library, data, static_cast<FT_Long>(length), 0, &face)) face = nullptr;
    return face == nullptr;
}

bool CFreeTypeFace::OpenPath(const char* path)
{
    Close();
    if (!library) return true;
    if (FT_New_Face(library, path, 0, &face)) face = nullptr;
    return face == nullptr;
}

bool CFreeTypeFace::SetCellSize(int size)
{
    if (!face) return true;
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_CELL;
    request.width = 0;
    // Sizes are in 26.6 fixed point, and width 0 lets FreeType take the width from the height;
    // size 24 requests 1536.
    request.height = static_cast<FT_Long>(size) * 64;
    return FT_Request_Size(face, &request) != 0;
}

int CFreeTypeFace::Scale(long units) const
{
    if (!face || !face->size || face->units_per_EM == 0) return 0;
    // The value is widened before multiplying; ascender 1900 in a 2048-unit EM at 24 ppem gives
    // 45600 / 2048 = 22, truncated.
    return static_cast<int>(static_cast<long long>(units) * face->size->metrics.y_ppem / face->units_per_EM);
}

int CFreeTypeFace::GetBaseline() const
{
    return face ? Scale(face->ascender) : 0;
}

bool CFreeTypeFace::Render(uint32_t unicode, int size, int baseline, bool bold, bool italic, CGlyph& glyph)
{
    if (!face) return true;
    const FT_UInt index = FT_Get_Char_Index(face, unicode);
    // Index 0 is the missing glyph, which is rendered only when code 0 itself was asked for.
    if (index == 0 && unicode != 0) return true;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING)) return true;
    FT_GlyphSlot slot = face->glyph;
    // The embolden strength is in 26.6 units, so size 24 gives 80, about 1.25 pixels; the shear
    // matrix is 16.16 fixed point with 0x10000 as 1.
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Styles the face lacks are made from the outline, as installed fonts are synthesized.
        if (bold) FT_Outline_Embolden(&slot->outline, size * 2 + 32);
        if (italic) {
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) return true;
    const FT_Bitmap& bitmap = slot->bitmap;
    // An empty bitmap, as for a space, passes; an inked one must be 8-bit gray with rows running
    // downward.
    if (bitmap.rows > 0 && (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < 0)) return true;
    glyph = CGlyph();
    glyph.bitmap = bitmap.rows && bitmap.width ? bitmap.buffer : nullptr;
    // The advance is in 26.6 units; bold adds (size + 15) / 32 pixels, which is 1 at size 24.
    glyph.cellWidth = static_cast<int>(slot->advance.x / 64) + (bold ? (size + 15) / 32 : 0);
    glyph.cellHeight = size;
    glyph.left = slot->bitmap_left;
    // This counts rows down from the cell top: baseline 22 and bitmap_top 17 put the first row of
    // ink at 5.
    glyph.top = baseline - slot->bitmap_top;
    glyph.bitmapWidth = glyph.bitmap ? static_cast<int>(bitmap.width) : 0;
    glyph.bitmapRows = glyph.bitmap ? static_cast<int>(bitmap.rows) : 0;
    glyph.pitch = glyph.bitmap ? bitmap.pitch : 0;
    glyph.bytesPerPixel = glyph.bitmap ? 1 : 0;
    glyph.FitCell();
    return false;
}
