// Writing and reading the click-wait glyph settings, keys 1 to 9 in order.
#include "script/core/GlyphInfo.h"

#include "save/Serializer.h"

// The keys and value types must match Deserialize one for one; renumbering or retyping a key makes
// earlier saves read wrongly.
void CGlyphInfo::Serialize(CSerializer& s) const
{
    s.WriteBool(1, homing);
    s.WriteBool(2, hasGlyph);
    s.WriteBool(3, hasPageGlyph);
    s.WriteString(4, glyphLayer);
    s.WriteString(5, pageGlyphLayer);
    s.WriteInt(6, glyphX);
    s.WriteInt(7, glyphY);
    s.WriteInt(8, pageGlyphX);
    s.WriteInt(9, pageGlyphY);
}

// Reads the same nine keys in the same order and types that Serialize writes.
void CGlyphInfo::Deserialize(CSerializer& s)
{
    s.ReadBool(1, homing);
    s.ReadBool(2, hasGlyph);
    s.ReadBool(3, hasPageGlyph);
    s.ReadString(4, glyphLayer);
    s.ReadString(5, pageGlyphLayer);
    s.ReadInt(6, glyphX);
    s.ReadInt(7, glyphY);
    s.ReadInt(8, pageGlyphX);
    s.ReadInt(9, pageGlyphY);
}
