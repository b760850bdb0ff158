// Chooses between the ASB reader and the text parser for a loaded script.
#include "script/ScriptLoader.h"

#include "base/Charset.h"
#include "script/AsbReader.h"
#include "script/VelmoraParser.h"

namespace {
const char* const BROKEN_ASB = "コンパイル済みスクリプトが途中で切れているか壊れているため、読み込めません。";
}

bool LoadScriptContent(const std::string& bytes, int charset, const CFileFactory& files, CScriptContent& out)
{
    if (IsAsb(bytes.data(), bytes.size())) {
        // A false return from ReadAsb leaves `out` as read and reports no breakage; otherwise the
        // broken-file message is added and true is returned.
        if (!ReadAsb(bytes.data(), bytes.size(), out)) return false;
        out.messages.push_back(std::string("(0): ") + CCharset::Literal(BROKEN_ASB, charset));
        return true;
    }
    CVelmoraParser parser(files);
    parser.Init(bytes, charset);
    parser.Parse();
    // The parser's result replaces all of `out`, and text input is never reported as broken.
    out = parser.TakeResult();
    return false;
}
