// Entry-name conversion and the extraction safety check.
#include "tools/pack/EntryPath.h"

#include <algorithm>
#include <cstdio>

#include "base/Charset.h"

bool ToEntryName(const std::string& relative, bool utf8, std::string& entry)
{
    std::string converted = relative;
    if (!utf8 && CCharset::Convert(relative, "UTF-8", "CP932", converted)) return true;
    // "/" (0x2F) is never a Shift_JIS trail byte, so a byte-wise swap is safe.
    for (char& c : converted)
        if (c == '/') c = '\\';
    entry = converted;
    return false;
}

namespace {
// The length of the UTF-8 character at `text[at]`, or 0 when the bytes there are not one.
size_t Utf8Length(const std::string& text, size_t at)
{
    unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    return length;
}

// C0 controls, DEL and the C1 controls (U+0080 to U+009F, "\xC2\x80" to "\xC2\x9F").
bool IsControl(const std::string& text, size_t at, size_t length)
{
    unsigned char lead = static_cast<unsigned char>(text[at]);
    if (length == 1) return lead < 0x20 || lead == 0x7F;
    return length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
}

bool HasControl(const std::string& utf8)
{
    for (size_t i = 0; i < utf8.size();) {
        size_t length = std::max<size_t>(Utf8Length(utf8, i), 1);
        if (IsControl(utf8, i, length)) return true;
        i += length;
    }
    return false;
}
}

std::string EntryNameForDisplay(const std::string& entry, bool utf8)
{
    std::string text = utf8 ? entry : CCharset::ConvertLenient(entry, "CP932", "UTF-8");
    std::string shown;
    for (size_t i = 0; i < text.size();) {
        size_t length = Utf8Length(text, i);
        if (length > 0 && !IsControl(text, i, length)) {
            shown.append(text, i, length);
            i += length;
            continue;
        }
        // Bytes of a control character, or a byte that starts no character.
        for (size_t end = i + std::max<size_t>(length, 1); i < end; ++i) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[i]));
            shown += escaped;
        }
    }
    return shown;
}

bool SafeExtractPath(const std::string& entry, bool utf8, std::string& relative, std::string& error)
{
    std::string name = entry;
    if (!utf8 && CCharset::Convert(entry, "CP932", "UTF-8", name)) {
        error = "its name is not valid Shift_JIS (try -utf8)";
        return true;
    }
    if (name.empty() || name.find('\0') != std::string::npos) {
        error = "its name is empty or holds a zero byte";
        return true;
    }
    if (HasControl(name)) {
        error = "its name holds control characters";
        return true;
    }
    // In UTF-8 no multi-byte character holds "\" or "/", so both split safely.
    for (char& c : name)
        if (c == '\\') c = '/';
    if (name[0] == '/' || (name.size() >= 2 && name[1] == ':')) {
        error = "its name is an absolute path";
        return true;
    }
    size_t from = 0;
    while (from <= name.size()) {
        size_t slash = name.find('/', from);
        if (slash == std::string::npos) slash = name.size();
        if (name.compare(from, slash - from, "..") == 0) {
            error = "its name has a \"..\" component and would leave the target folder";
            return true;
        }
        from = slash + 1;
    }
    relative = name;
    return false;
}
