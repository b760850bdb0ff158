// CMimeMultiPart: one part of a multipart/form-data body (its header text and either a text
// value or shared bytes), and the writer that joins parts into a body under a boundary.
#pragma once

#include <string>
#include <vector>

#include "files/Memory.h"

class CMimeMultiPart {
public:
    CMimeMultiPart(std::string header, std::string value) : header(std::move(header)), value(std::move(value)) {}
    CMimeMultiPart(std::string header, CMemoryPtr bytes) : header(std::move(header)), bytes(std::move(bytes)) {}

    // Content-Disposition: form-data; name="NAME"
    static std::string FieldHeader(const std::string& name);
    // The field header followed by ; filename="FILE"
    static std::string FileHeader(const std::string& name, const std::string& fileName);

    const std::string& GetHeader() const { return header; }
    bool HasBytes() const { return bytes != nullptr; }
    const std::string& GetValue() const { return value; }
    const CMemoryPtr& GetBytes() const { return bytes; }
    // Whether the value or the bytes contain `text`.
    bool Contains(const std::string& text) const;
    // Appends "--BOUNDARY\r\n", the header, "\r\n\r\n", the content and "\r\n".
    void AppendTo(std::string& body, const std::string& boundary) const;

private:
    std::string header;
    std::string value;
    CMemoryPtr bytes;
};

class CMultiPartBody {
public:
    // The boundary is the current time in seconds; a dash and a number follow it when some part
    // happens to hold the boundary line already.
    explicit CMultiPartBody(const std::vector<CMimeMultiPart>& parts);
    CMultiPartBody(const std::vector<CMimeMultiPart>& parts, const std::string& boundary);

    const std::string& GetBoundary() const { return boundary; }
    // "multipart/form-data; boundary=" and the boundary.
    std::string GetContentType() const { return "multipart/form-data; boundary=" + boundary; }
    const std::string& GetBody() const { return body; }

private:
    void Write(const std::vector<CMimeMultiPart>& parts, std::string chosen);

    std::string boundary;
    std::string body;
};
