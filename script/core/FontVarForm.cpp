// The "get_font" var form: installed faces that draw Japanese, from fontconfig through the
// installed-font source, stored in the game's charset as name.0, name.1, ... and name.size.
#include "script/core/FontVarForm.h"

#include "base/Charset.h"
#include "script/variables/VelmoraVariables.h"
#include "text/SystemFont.h"

namespace {
// Present and not exactly "0".
bool Flag(const CAttributes& attributes, const char* key)
{
    auto found = attributes.find(key);
    return found != attributes.end() && found->second != "0";
}
}

bool RunFontVarForm(const CAttributes& attributes, CVelmoraVariables& variables)
{
    auto form = attributes.find("system");
    if (form == attributes.end() || form->second != "get_font") return false;
    auto target = attributes.find("name");
    const std::string name = target == attributes.end() ? std::string() : target->second;
    // Vertical faces ("@" names) exist only where the system makes them; fontconfig has none.
    const bool vertical = Flag(attributes, "vertical");
    int count = 0;
    for (const std::string& face : CSystemFont::ListFaces(Flag(attributes, "monospace"))) {
        const std::string game = CCharset::ConvertLenient(face, "UTF-8", CCharset::EncodingName(variables.GetCharsetKind()));
        if ((game[0] == '@') != vertical) continue;
        variables.SetString(name + "." + std::to_string(count++), game);
    }
    variables.SetInt(name + ".size", count);
    return true;
}
