// The var tag's dispatch: assignment, the table of system forms, attribute helpers, logging.
#include "script/variables/VarCommand.h"

#include <climits>

#include "base/Charset.h"
#include "script/variables/VelmoraVariables.h"

// The store is held by reference and must outlive this command; the environment is moved in and
// kept as a copy.
CVarCommand::CVarCommand(CVelmoraVariables& variables, CEnvironment environment)
    : variables(variables), environment(std::move(environment))
{
}

const std::map<std::string_view, CVarCommand::Form>& CVarCommand::Forms()
{
    // Built once on the first call; the keys are views of string literals, so they stay valid for
    // the whole run.
    static const std::map<std::string_view, Form> forms = {
        {"var_exist", &CVarCommand::VarExist},
        {"delete", &CVarCommand::Delete},
        {"array", &CVarCommand::Array},
        {"random", &CVarCommand::Random},
        {"length", &CVarCommand::Length},
        {"find", &CVarCommand::Find},
        {"substr", &CVarCommand::Substr},
        {"implode", &CVarCommand::Implode},
        {"explode", &CVarCommand::Explode},
        {"convert_encoding", &CVarCommand::ConvertEncoding},
        {"to_utf8", &CVarCommand::ToUtf8},
        {"to_sjis", &CVarCommand::ToSjis},
        {"character_reference_to_utf8", &CVarCommand::CharacterReferenceToUtf8},
        {"url_encode", &CVarCommand::UrlEncodeForm},
        {"url_decode", &CVarCommand::UrlDecodeForm},
        {"base64_encode", &CVarCommand::Base64EncodeForm},
        {"hmac_sha1_base64", &CVarCommand::HmacSha1Base64},
        {"date", &CVarCommand::Date},
        {"unixtime", &CVarCommand::UnixTime},
        {"os", &CVarCommand::Os},
        {"file_exist", &CVarCommand::FileExist},
        {"file_crc", &CVarCommand::FileCrc},
    };
    return forms;
}

bool CVarCommand::Execute(const Attributes& attributes, const std::string& script, int line)
{
    // A static empty string, so that CCall's reference to the target stays valid when "name" is
    // absent.
    static const std::string none;
    auto name = attributes.find("name");
    CCall call{attributes, name == attributes.end() ? none : name->second, script, line};
    // "data" takes precedence over "system": the assignment is made, no form runs, and the block
    // counts as handled.
    if (auto data = attributes.find("data"); data != attributes.end()) {
        variables.SetString(call.target, data->second);
        return false;
    }
    // A missing "system" looks up "", which matches no form, so the block is reported as not
    // handled.
    auto form = Forms().find(call.Get("system"));
    if (form == Forms().end()) return true;
    (this->*form->second)(call);
    return false;
}

void CVarCommand::LogError(const CCall& call, const char* message)
{
    // Without a logger the message is dropped.
    if (!environment.log) return;
    // Messages are UTF-8 literals; they are converted to CP932 unless the game itself runs in
    // UTF-8.
    std::string text = variables.GetCharsetKind() == CCharset::UTF_8
        ? std::string(message) : CCharset::ConvertLenient(message, "UTF-8", "CP932");
    environment.log(1, call.script + "(" + std::to_string(call.line) + "): " + text);
}

std::time_t CVarCommand::Now() const
{
    // An injected clock takes the place of std::time for every clock form.
    return environment.clock ? environment.clock() : std::time(nullptr);
}

const std::string& CVarCommand::CCall::Get(const char* key) const
{
    // Static, so the returned reference stays valid after the call.
    static const std::string empty;
    auto it = attributes.find(key);
    return it == attributes.end() ? empty : it->second;
}

// Returned by value, since `fallback` is only a C string.
std::string CVarCommand::CCall::Get(const char* key, const char* fallback) const
{
    auto it = attributes.find(key);
    return it == attributes.end() ? std::string(fallback) : it->second;
}

bool CVarCommand::CCall::Flag(const char* key) const
{
    auto it = attributes.find(key);
    // An empty value counts as set, so save="" is true.
    return it != attributes.end() && it->second != "0";
}

int32_t CVarCommand::CCall::Int(const char* key) const
{
    return AttributeToInt(Get(key));
}

int32_t AttributeToInt(const std::string& text)
{
    // c_str ends in a null byte, so every scan below stops at the end of the text.
    const char* p = text.c_str();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Stopping just past INT_MAX + 1 keeps the int64 from overflowing: "-2147483648" stays
        // INT_MIN, and "99999999999" saturates to INT_MAX.
        if (value > int64_t(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int32_t>(value);
}
