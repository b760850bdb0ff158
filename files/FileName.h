// CFileName: splits a path into folder, file name, base name and extension, stepping over
// double-byte characters so a trail byte equal to the separator never cuts the name.
#pragma once

#include <string>

class CFileName {
public:
    explicit CFileName(std::string path = {}, char separator = '\\')
        : path(std::move(path)), separator(separator) {}
    virtual ~CFileName() = default;

    const std::string& GetPath() const { return path; }
    void SetPath(std::string value) { path = std::move(value); }

    std::string GetDirectory() const;
    std::string GetDirectoryWithSeparator() const;
    std::string GetFileName() const;
    std::string GetBaseName() const;
    std::string GetExtension() const;
    std::string GetPathWithoutExtension() const;

protected:
    // Position of the last `c` in `text` outside double-byte characters, or npos.
    size_t FindLast(const std::string& text, char c) const;

    std::string path;
    char separator;
    int charset = 0;
};
