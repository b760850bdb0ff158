// CIni: reads INI text (sections, key=value lines, ";" comments at the start of an entry)
// with a byte state machine that copies double-byte characters whole.
#pragma once

#include <map>
#include <string>

class CIni {
public:
    virtual ~CIni() = default;

    void Parse(const std::string& text);
    std::string GetString(const std::string& section, const std::string& key) const;
    std::string GetString(const std::string& section, const std::string& key, const std::string& fallback) const;
    int GetInt(const std::string& section, const std::string& key, int fallback = 0) const;
    bool GetBool(const std::string& section, const std::string& key, bool fallback = false) const;
    // Whether the key is present (even with an empty value).
    bool Has(const std::string& section, const std::string& key) const;

    using Section = std::map<std::string, std::string>;
    const std::map<std::string, Section>& GetSections() const { return sections; }

private:
    const std::string* Find(const std::string& section, const std::string& key) const;

    int charset = 0;
    std::map<std::string, Section> sections;
};
