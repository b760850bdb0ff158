// CFreeTypeFace: one FreeType library instance and at most one face on it, sized by cell
// height, turning a Unicode character into an 8-bit coverage glyph. Shared by the font-file
// source and the installed-font source.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/Font.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

class CFreeTypeFace {
public:
    CFreeTypeFace();
    ~CFreeTypeFace();
    CFreeTypeFace(const CFreeTypeFace&) = delete;
    CFreeTypeFace& operator=(const CFreeTypeFace&) = delete;

    // Replaces the face by face 0 of the font file in memory (the bytes must outlive the face)
    // or on disk; true on failure, leaving no face.
    bool OpenMemory(const uint8_t* data, size_t length);
    bool OpenPath(const char* path);
    void Close();
    bool HasFace() const { return face != nullptr; }
    FT_FaceRec_* GetFace() const { return face; }

    // Sizes the face so that its cell is `size` pixels tall; true on failure.
    bool SetCellSize(int size);
    // Ascender in pixels at the current size.
    int GetBaseline() const;
    // A font-unit value of the face scaled to pixels at the current size.
    int Scale(long units) const;

    // Renders `unicode` unhinted into `glyph` (cell height `size`, ink placed below `baseline`);
    // `bold` and `italic` thicken and slant the outline. True on failure (no face, no glyph,
    // or a bitmap that is not 8-bit coverage).
    bool Render(uint32_t unicode, int size, int baseline, bool bold, bool italic, CGlyph& glyph);

private:
    FT_LibraryRec_* library = nullptr;
    FT_FaceRec_* face = nullptr;
};
