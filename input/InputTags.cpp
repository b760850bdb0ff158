// keyconfig and mouse tags.
#include "input/InputTags.h"

#include <climits>
#include <cstdlib>

#include "input/Input.h"
#include "input/KeyConfig.h"
#include "base/Charset.h"

namespace {
const char* const ROLE_REQUIRED = "roleパラメータが必要です。";

// C atoi over an int: leading white space, a sign and digits; saturates; 0 without a number.
int ToInt(const std::string& text)
{
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

const std::string* Find(const CTagAttributes& attributes, const char* name)
{
    auto found = attributes.find(name);
    return found == attributes.end() ? nullptr : &found->second;
}
}

std::string FormatTagText(const std::string& name, const CTagAttributes& attributes)
{
    std::string text = "[" + name;
    for (const auto& [key, value] : attributes) text += " " + key + "=\"" + value + "\"";
    return text + "]";
}

bool RunKeyConfigTag(CKeyConfig& keyConfig, const CTagAttributes& attributes, std::string& errorText)
{
    const std::string* role = Find(attributes, "role");
    if (!role) {
        errorText = FormatTagText("keyconfig", attributes) + " " + CCharset::Literal(ROLE_REQUIRED, CCharset::GetGameMode());
        return true;
    }
    int number = ToInt(*role);
    keyConfig.ClearRole(number);
    const std::string* keys = Find(attributes, "keys");
    if (!keys) return false;
    // Key codes are ASCII digits, and ',' is never a trail byte in the game charsets: a byte split is safe.
    size_t start = 0;
    for (;;) {
        size_t comma = keys->find(',', start);
        keyConfig.AddKey(number, ToInt(keys->substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return false;
}

void RunMouseTag(CInput& input, const CTagAttributes& attributes)
{
    const std::string* left = Find(attributes, "left");
    const std::string* top = Find(attributes, "top");
    if (left && top) input.SetCursor(ToInt(*left), ToInt(*top));
}
