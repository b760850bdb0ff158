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
        if (!ReadAsb(bytes.data(), bytes.size(), out)) return false;
        std::string text = charset == CCharset::UTF_8
            ? std::string(BROKEN_ASB)
            : CCharset::ConvertLenient(BROKEN_ASB, "UTF-8", CCharset::EncodingName(charset));
        out.messages.push_back("(0): " + text);
        return true;
    }
    CVelmoraParser parser(files);
    parser.Init(bytes, charset);
    parser.Parse();
    out = parser.TakeResult();
    return false;
}
