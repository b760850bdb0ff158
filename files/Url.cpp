// URL splitting and path normalisation ("." and ".." segments) for CUrl.
#include "files/Url.h"

#include <cstdlib>
#include <vector>

#include "base/Charset.h"

// "/" is the separator, so the inherited CFileName methods split the URL path.
CUrl::CUrl(const std::string& text) : CFileName({}, '/')
{
    Parse(text);
}

int CUrl::GetPort() const
{
    // A missing port gives 0.
    return port.empty() ? 0 : std::atoi(port.c_str());
}

std::string CUrl::GetQuery(bool withoutMark) const
{
    // `query` is stored with its leading "?".
    return withoutMark && !query.empty() ? query.substr(1) : query;
}

void CUrl::Parse(const std::string& text)
{
    size_t at = 0;
    size_t schemeEnd = text.find("://");
    if (schemeEnd != std::string::npos) {
        scheme = text.substr(0, schemeEnd + 3);
        at = schemeEnd + 3;
    }
    // The authority runs up to the first "/" after the scheme. Without one, the whole rest is host
    // and port, and no path, query or fragment is set.
    size_t slash = text.find('/', at);
    std::string authority = text.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    // "host:8080" splits at the colon into host "host" and port "8080".
    size_t colon = authority.find(':');
    if (colon != std::string::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    } else {
        host = authority;
    }
    if (slash == std::string::npos) return;

    std::string rest = text.substr(slash);
    std::string pathText;
    size_t question = rest.find('?');
    size_t hash = rest.rfind('#');
    // A "?" inside the fragment starts no query.
    if (question != std::string::npos && rest.find('#') < question) question = std::string::npos;
    // With no query the fragment starts at the first "#"; "/p#x?y" gives path "/p" and fragment
    // "#x?y".
    if (question == std::string::npos) hash = rest.find('#');
    if (question != std::string::npos) {
        pathText = rest.substr(0, question);
        if (hash != std::string::npos && hash > question) {
            query = rest.substr(question, hash - question);
            fragment = rest.substr(hash);
        } else {
            query = rest.substr(question);
        }
    } else if (hash != std::string::npos) {
        pathText = rest.substr(0, hash);
        fragment = rest.substr(hash);
    } else {
        pathText = rest;
    }
    path = Normalise(pathText);
}

std::string CUrl::Normalise(const std::string& pathText) const
{
    std::vector<std::string> kept;
    std::string segment;
    // ".." drops the segment before it and "." is dropped.
    auto finish = [&] {
        if (segment == "..") {
            if (!kept.empty()) kept.pop_back();
        } else if (segment != ".") {
            kept.push_back(segment);
        }
        segment.clear();
    };
    for (size_t i = 0; i < pathText.size();) {
        size_t length = CCharset::CharLength(charset, pathText.data() + i, pathText.size() - i);
        // Only a single-byte "/" ends a segment, so double-byte trail bytes never split one.
        if (length == 1 && pathText[i] == '/') finish();
        else segment.append(pathText, i, length);
        i += length;
    }
    // A trailing "/" ends the last segment; it does not start an empty one.
    if (!segment.empty() || pathText.empty() || pathText.back() != '/') finish();

    std::string joined;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i) joined += '/';
        joined += kept[i];
    }
    // The leading empty segment gives the leading "/", and a trailing "/" is kept: "/a/./b/../c/"
    // becomes "/a/c/".
    if (!pathText.empty() && pathText.back() == '/') joined += '/';
    // ".." above the root stays at the root.
    if (joined.empty() && !pathText.empty()) joined.push_back('/');
    return joined;
}
