// CUrl: splits a URL into scheme, host, port, normalised path, query and fragment.
#pragma once

#include "files/FileName.h"

class CUrl : public CFileName {
public:
    explicit CUrl(const std::string& text);

    const std::string& GetScheme() const { return scheme; }
    const std::string& GetHost() const { return host; }
    int GetPort() const;
    std::string GetQuery(bool withoutMark = false) const;
    const std::string& GetFragment() const { return fragment; }
    // Path, query and fragment: what an HTTP request line asks for.
    std::string GetRequestTarget() const { return path + query + fragment; }

private:
    void Parse(const std::string& text);
    std::string Normalise(const std::string& pathText) const;

    std::string scheme;
    std::string host;
    std::string port;
    std::string query;
    std::string fragment;
};
