// CSystemFont: an installed font found by family name. fontconfig picks the face file (the
// Windows Japanese face names games ask for map to installed Japanese faces, and a name
// nobody has falls back to a Japanese-capable face); FreeType renders it. It accepts every
// face, so it ends the font chain.
#pragma once

#include <string>
#include <vector>

#include "text/Font.h"
#include "text/FreeTypeFace.h"

class CSystemFont : public CFont {
public:
    // `face` is in the game's charset (SetCharset). Fails only for a size out of range or when
    // no installed face can be opened at all.
    bool Open(const std::string& face, int charset, int size, bool bold, bool italic) override;
    bool GetGlyph(int code, CGlyph& glyph) override;

    // The file of the installed face that stands for `family` (UTF-8); `bold` and `italic`
    // are requested and come back false when the face itself has that style. Empty when no
    // face is installed.
    static std::string FindFaceFile(const std::string& family, bool& bold, bool& italic);
    // The installed family name that a Windows face name stands for ("" when it is none).
    static std::string MapWindowsFace(const std::string& family);
    // The family names (UTF-8) of the installed scalable faces that draw Japanese, each once,
    // in fontconfig's order; with `monospace` only fixed-pitch (and dual-width) ones.
    static std::vector<std::string> ListFaces(bool monospace);

    int GetHalfWidthAdvance() const { return halfAdvance; }

private:
    // Takes the ascent, the line metrics and the space advances from the sized face.
    void ReadMetrics();

    CFreeTypeFace face;
    std::string file;
    bool synthBold = false;
    bool synthItalic = false;
    int ascent = 0;
    int halfAdvance = 0;
    int fullAdvance = 0;
};
