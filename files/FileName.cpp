// Path splitting for CFileName.
#include "files/FileName.h"

#include "base/Charset.h"

// Scans forward and overwrites `found` on each match, so the last match wins. It steps by the
// character length CharLength reports, so only the first byte of each character is compared with
// `c`. With separator '\' and "a\b\c.txt" the result is 3.
size_t CFileName::FindLast(const std::string& text, char c) const
{
    size_t found = std::string::npos;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == c) found = i;
        i += CCharset::CharLength(charset, text.data() + i, text.size() - i);
    }
    return found;
}

std::string CFileName::GetDirectory() const
{
    size_t cut = FindLast(path, separator);
    // A path with no separator has no directory; "a\b.txt" gives "a".
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string CFileName::GetDirectoryWithSeparator() const
{
    std::string directory = GetDirectory();
    // The separator is added only to a non-empty directory, so a bare name gets no leading
    // separator from GetPathWithoutExtension.
    if (!directory.empty()) directory += separator;
    return directory;
}

std::string CFileName::GetFileName() const
{
    size_t cut = FindLast(path, separator);
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string CFileName::GetBaseName() const
{
    std::string name = GetFileName();
    size_t dot = FindLast(name, '.');
    // The dot is searched in the file name alone, so a dot in a folder name never counts;
    // "a.tar.gz" gives base "a.tar" and extension "gz".
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string CFileName::GetExtension() const
{
    std::string name = GetFileName();
    size_t dot = FindLast(name, '.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string CFileName::GetPathWithoutExtension() const
{
    // "d\f.txt" gives "d\f", and "f.txt" gives "f".
    return GetDirectoryWithSeparator() + GetBaseName();
}
