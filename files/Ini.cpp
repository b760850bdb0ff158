// The INI state machine of CIni.
#include "files/Ini.h"

#include <cstdlib>
#include <string_view>

#include "base/Charset.h"

namespace {
std::string Trim(const std::string& s)
{
    // A string made only of blanks trims to empty; otherwise both ends are cut.
    const char* blanks = "\r\n\t ";
    size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

enum STATE { BETWEEN, SECTION_NAME, KEY, VALUE, COMMENT };
}

void CIni::Parse(const std::string& text)
{
    // Each call replaces what an earlier Parse read.
    sections.clear();
    std::string sectionName;
    Section current;
    std::string token;   // section name or key being read
    std::string value;
    STATE state = BETWEEN;

    // Keys are merged into any earlier section of the same name, with later values winning.
    // `sectionName` starts empty, so keys before the first header land in section "".
    auto storeSection = [&] {
        Section& target = sections[sectionName];
        for (auto& [k, v] : current) target[k] = v;
        current.clear();
    };
    auto storeKey = [&] {
        // Key and value are trimmed, and a repeated key in one section keeps its last value.
        current[Trim(token)] = Trim(value);
        token.clear();
        value.clear();
    };

    // Editors save UTF-8 with a byte-order mark; left in, it would join the first section header.
    const std::string_view bom = "\xEF\xBB\xBF";
    // The scan starts after the byte-order mark when there is one.
    for (size_t i = std::string_view(text).starts_with(bom) ? bom.size() : 0; i < text.size();) {
        size_t length = CCharset::CharLength(charset, text.data() + i, text.size() - i);
        char c = text[i];
        // A double-byte character opens a key when it appears between entries and is dropped
        // inside a comment.
        if (length > 1) {
            // Double-byte characters belong to the token of the current state.
            if (state == BETWEEN) state = KEY;
            if (state == SECTION_NAME || state == KEY) token.append(text, i, length);
            else if (state == VALUE) value.append(text, i, length);
            i += length;
            continue;
        }
        switch (state) {
        case BETWEEN:
            // The keys read under the previous header are stored before the new name is read.
            if (c == '[') { storeSection(); token.clear(); state = SECTION_NAME; }
            else if (c == ';') state = COMMENT;
            else if (c != '\r' && c != '\n' && c != '\t' && c != ' ') { token = c; state = KEY; }
            break;
        case SECTION_NAME:
            // The section name is stored untrimmed, so "[ a ]" names section " a ".
            if (c == ']') { sectionName = token; token.clear(); state = BETWEEN; }
            else token += c;
            break;
        case KEY:
            // A line without "=" is no entry; it must not swallow the key on the next line.
            if (c == '=') state = VALUE;
            else if (c == '\n') { token.clear(); state = BETWEEN; }
            else token += c;
            break;
        case VALUE:
            if (c == '\n') { storeKey(); state = BETWEEN; }
            else if (c != '\r') value += c;
            break;
        case COMMENT:
            if (c == '\n') state = BETWEEN;
            break;
        }
        i += length;
    }
    // A last line with no newline still stores its entry.
    if (state == VALUE) storeKey();
    storeSection();
}

const std::string* CIni::Find(const std::string& section, const std::string& key) const
{
    auto s = sections.find(section);
    if (s == sections.end()) return nullptr;
    auto k = s->second.find(key);
    return k == s->second.end() ? nullptr : &k->second;
}

bool CIni::Has(const std::string& section, const std::string& key) const
{
    return Find(section, key) != nullptr;
}

std::string CIni::GetString(const std::string& section, const std::string& key) const
{
    const std::string* found = Find(section, key);
    return found ? *found : std::string();
}

std::string CIni::GetString(const std::string& section, const std::string& key, const std::string& fallback) const
{
    std::string value = GetString(section, key);
    // An empty value takes the fallback, even though Has reports the key as present.
    return value.empty() ? fallback : value;
}

int CIni::GetInt(const std::string& section, const std::string& key, int fallback) const
{
    const std::string* found = Find(section, key);
    // atoi reads a leading number: "12abc" gives 12, and non-numeric text gives 0.
    return found ? std::atoi(found->c_str()) : fallback;
}

bool CIni::GetBool(const std::string& section, const std::string& key, bool fallback) const
{
    const std::string* found = Find(section, key);
    // "0" and any non-numeric text such as "yes" read as false.
    return found ? std::atoi(found->c_str()) != 0 : fallback;
}
