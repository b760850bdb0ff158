// var forms that convert text: charset conversions, character references, URL and Base64
// encodings, and HMAC-SHA1 signatures.
#include "base/Charset.h"
#include "script/variables/Base64.h"
#include "script/variables/Sha1.h"
#include "script/variables/TextCodec.h"
#include "script/variables/VarCommand.h"
#include "script/variables/VelmoraVariables.h"

namespace {
// The iconv name of a charset as scripts name it, or nullptr.
const char* EncodingOf(const std::string& name)
{
    // Only these four names are known; matching is case-sensitive, so "SJIS" gives nullptr.
    if (name == "sjis") return "CP932";
    if (name == "euc") return "EUC-JP";
    if (name == "jis") return "ISO-2022-JP";
    if (name == "utf8") return "UTF-8";
    return nullptr;
}
}

void CVarCommand::ConvertEncoding(const CCall& call)
{
    const std::string& from = call.Get("from");
    const std::string& to = call.Get("to");
    // An absent or empty "from" or "to" logs the error and leaves the target untouched.
    if (from.empty() || to.empty()) {
        LogError(call, "[var system=\"convert_encoding\"] 変換元文字コード(from)または変換先文字コード(to)の指定がありません。");
        return;
    }
    // The destination is checked before the source, so when both names are unknown only the "to"
    // error is logged.
    const char* target = EncodingOf(to);
    if (!target) {
        LogError(call, "[var system=\"convert_encoding\"] 変換先文字コード(to)に未知の文字コードが指定されています。");
        return;
    }
    const char* source = EncodingOf(from);
    if (!source) {
        LogError(call, "[var system=\"convert_encoding\"] 変換元文字コード(from)に未知の文字コードが指定されています。");
        return;
    }
    const std::string& text = call.Get("source");
    // The call's own "source" text is converted; an absent "source" converts "".
    variables.SetString(call.target, CCharset::ConvertLenient(text, source, target));
}

void CVarCommand::ToUtf8(const CCall& call)
{
    // The source is read as CP932 whatever the game's charset is.
    variables.SetString(call.target, CCharset::ConvertLenient(call.Get("source"), "CP932", "UTF-8"));
}

void CVarCommand::ToSjis(const CCall& call)
{
    // The source is read as UTF-8 whatever the game's charset is.
    variables.SetString(call.target, CCharset::ConvertLenient(call.Get("source"), "UTF-8", "CP932"));
}

void CVarCommand::CharacterReferenceToUtf8(const CCall& call)
{
    // Only numeric references are decoded; named ones such as "&amp;" stay as they are.
    variables.SetString(call.target, CharacterReferencesToUtf8(call.Get("source")));
}

void CVarCommand::UrlEncodeForm(const CCall& call)
{
    variables.SetString(call.target, UrlEncode(call.Get("source")));
}

void CVarCommand::UrlDecodeForm(const CCall& call)
{
    variables.SetString(call.target, UrlDecode(call.Get("source")));
}

void CVarCommand::Base64EncodeForm(const CCall& call)
{
    variables.SetString(call.target, Base64Encode(call.Get("source")));
}

void CVarCommand::HmacSha1Base64(const CCall& call)
{
    // The key and the message are used as raw bytes, with no charset conversion.
    CSha1Digest digest = HmacSha1(call.Get("key"), call.Get("message"));
    // The raw 20-byte binary digest is encoded, not a hexadecimal rendering of it.
    variables.SetString(call.target,
        Base64Encode(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size())));
}
