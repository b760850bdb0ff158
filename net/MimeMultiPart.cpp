// Form part headers and the multipart/form-data body: each part behind "--BOUNDARY", the closing
// line "--BOUNDARY--".
#include "net/MimeMultiPart.h"

#include <algorithm>
#include <ctime>
#include <string_view>

// With name "id" this gives Content-Disposition: form-data; name="id", and FileHeader adds ;
// filename="FILE" after it.
std::string CMimeMultiPart::FieldHeader(const std::string& name)
{
    return "Content-Disposition: form-data; name=\"" + name + "\"";
}

std::string CMimeMultiPart::FileHeader(const std::string& name, const std::string& fileName)
{
    return FieldHeader(name) + "; filename=\"" + fileName + "\"";
}

bool CMimeMultiPart::Contains(const std::string& text) const
{
    // The header is searched too, because it is written into the body along with the content and
    // could hold the boundary line as well.
    if (header.find(text) != std::string::npos) return true;
    // A part with bytes is searched in its bytes only; its text value is ignored, just as AppendTo
    // ignores it.
    if (!bytes) return value.find(text) != std::string::npos;
    std::string_view content(reinterpret_cast<const char*>(bytes->GetData()), bytes->GetSize());
    return content.find(text) != std::string_view::npos;
}

void CMimeMultiPart::AppendTo(std::string& body, const std::string& boundary) const
{
    body += "--" + boundary + "\r\n" + header + "\r\n\r\n";
    if (bytes) body.append(reinterpret_cast<const char*>(bytes->GetData()), bytes->GetSize());
    else body += value;
    // This line break and the next part's leading "--" together make the delimiter line that
    // separates the parts.
    body += "\r\n";
}

CMultiPartBody::CMultiPartBody(const std::vector<CMimeMultiPart>& parts)
{
    // The default boundary is the current time as a decimal count of seconds; Write adds a suffix
    // when a part collides with it.
    Write(parts, std::to_string(static_cast<long long>(std::time(nullptr))));
}

CMultiPartBody::CMultiPartBody(const std::vector<CMimeMultiPart>& parts, const std::string& boundary)
{
    Write(parts, boundary);
}

// A part that holds "--BOUNDARY" would end early at the server: such a boundary gets a suffix.
void CMultiPartBody::Write(const std::vector<CMimeMultiPart>& parts, std::string chosen)
{
    auto taken = [&](const std::string& candidate) {
        return std::any_of(parts.begin(), parts.end(),
                           [&](const CMimeMultiPart& part) { return part.Contains("--" + candidate); });
    };
    boundary = chosen;
    // Suffixes are added to the chosen base, never stacked: with base "123" and a part holding
    // "--123", the candidates are "123-1", then "123-2", and so on, until no part holds "--" plus
    // the candidate.
    for (int n = 1; taken(boundary); ++n) boundary = chosen + "-" + std::to_string(n);
    body.clear();
    for (const CMimeMultiPart& part : parts) part.AppendTo(body, boundary);
    // With no parts, the body is only the closing line "--BOUNDARY--".
    body += "--" + boundary + "--\r\n";
}
