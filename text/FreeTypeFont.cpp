// Font files of the game data: reading (or sharing) the bytes, sizing and glyph lookup.
#include "text/FreeTypeFont.h"

#include <set>

#include "files/FileFactory.h"
#include "text/CharCode.h"

namespace {
// Every live instance, so that a second font on the same file reuses its bytes.
std::set<const CFreeTypeFont*>& Registry()
{
    static std::set<const CFreeTypeFont*> fonts;
    return fonts;
}
}

CFreeTypeFont::CFreeTypeFont(std::shared_ptr<const CFileFactory> files) : files(std::move(files))
{
    Registry().insert(this);
}

CFreeTypeFont::~CFreeTypeFont()
{
    Registry().erase(this);
}

CFreeTypeFont::CBytes CFreeTypeFont::FindShared(const std::string& name) const
{
    for (const CFreeTypeFont* other : Registry())
        if (other != this && other->bytes && other->faceName == name) return other->bytes;
    return nullptr;
}

CFreeTypeFont::CBytes CFreeTypeFont::ReadFile(const std::string& name) const
{
    if (!files || name.empty()) return nullptr;
    CFilePtr file = files->Create();
    if (!file || file->Open(name.c_str())) return nullptr;
    std::string content;
    const bool failed = file->ReadAll(content);
    file->Close();
    if (failed) return nullptr;
    return std::make_shared<const std::vector<uint8_t>>(content.begin(), content.end());
}

bool CFreeTypeFont::Open(const std::string& name, int charset, int newSize, bool bold, bool italic)
{
    (void)charset;
    (void)bold;
    (void)italic;
    if (!IsValidSize(newSize)) return true;
    // The same file again at another size (a text layer switches between base and ruby sizes
    // block by block): the parsed face only takes the new size, the file is not read again.
    if (bytes && name == faceName && face.HasFace() && !face.SetCellSize(newSize)) {
        size = newSize;
        baseline = face.GetBaseline();
        return false;
    }
    CBytes found = FindShared(name);
    if (!found) found = ReadFile(name);
    if (!found) return true;
    face.Close();  // the face reads the old bytes until it is gone
    bytes = std::move(found);
    // A file FreeType cannot parse still counts as opened: its glyphs are missing.
    if (!face.OpenMemory(bytes->data(), bytes->size()) && face.SetCellSize(newSize)) face.Close();
    size = newSize;
    faceName = name;
    baseline = face.GetBaseline();
    return false;
}

bool CFreeTypeFont::GetGlyph(int code, CGlyph& glyph)
{
    if (!face.HasFace()) return true;
    const uint32_t unicode = CCharCode::ToUnicode(code, charsetMode);
    if (unicode == 0) return true;
    return face.Render(unicode, size, baseline, false, false, glyph);
}
