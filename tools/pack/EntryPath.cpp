// Entry-name conversion and the extraction safety check.
#include "tools/pack/EntryPath.h"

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

std::string EntryNameForDisplay(const std::string& entry, bool utf8)
{
    return utf8 ? entry : CCharset::ConvertLenient(entry, "CP932", "UTF-8");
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
