// The response parser's steps: collect the head up to its empty line within the bounds, split it
// into the status line and header lines, choose the body framing, then pass body bytes on
// (counted against the content-length or read chunk by chunk).
#include "net/HttpResponseParser.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace {
std::string Trim(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A token character of a header name: no white space, separators or control bytes.
bool IsNameChar(unsigned char c)
{
    return c > 32 && c < 127 && std::string_view("()<>@,;:\\\"/[]?={}").find(static_cast<char>(c)) == std::string_view::npos;
}

// A decimal number of digits only, below 2^62; false otherwise.
bool ParseLength(const std::string& text, int64_t& value)
{
    if (text.empty() || text.size() > 18) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}
}

void CHttpResponseParser::Reset()
{
    phase = IDLE;
    errorCode = NONE;
    head.clear();
    statusCode = 0;
    interimHeads = 0;
    headers.clear();
    contentLength = -1;
    received = 0;
    chunkStep = CHUNK_SIZE;
    chunkLeft = 0;
    chunkLine.clear();
    body.clear();
}

bool CHttpResponseParser::Fail(int code)
{
    if (errorCode == NONE) errorCode = code;
    return true;
}

std::string CHttpResponseParser::GetHeader(const std::string& name) const
{
    auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
}

bool CHttpResponseParser::Feed(const char* data, size_t size)
{
    if (errorCode != NONE) return true;
    if (phase == IDLE) phase = HEADER;
    while (phase == HEADER && size)
        if (FeedHead(data, size)) return true;
    if (phase == BODY_LENGTH && FeedLengthBody(data, size)) return true;
    if (phase == BODY_CHUNKED && FeedChunked(data, size)) return true;
    // Whatever follows a complete response is not ours to read.
    return false;
}

bool CHttpResponseParser::Finish()
{
    if (errorCode != NONE) return true;
    if (phase == COMPLETE) return false;
    return Fail(CLOSED_EARLY);
}

// Appends head bytes until the empty line; the bytes after it are left in `data` for the body.
bool CHttpResponseParser::FeedHead(const char*& data, size_t& size)
{
    size_t searchFrom = head.size() < 3 ? 0 : head.size() - 3;
    size_t room = maxHeadBytes - head.size();
    size_t take = std::min(size, room);
    head.append(data, take);
    size_t end = head.find("\r\n\r\n", searchFrom);
    if (end == std::string::npos) {
        // The line being read (the head's last) must stay within its bound too.
        size_t lineStart = head.rfind("\r\n");
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 2;
        if (head.size() - lineStart > maxLineBytes || size > room) return Fail(HEAD_TOO_LARGE);
        data += take;
        size -= take;
        return false;
    }
    size_t used = end + 4 - (head.size() - take);
    data += used;
    size -= used;
    head.resize(end + 2);
    return ParseHead();
}

bool CHttpResponseParser::ParseHead()
{
    std::string lastName;
    size_t lines = 0;
    for (size_t at = 0; at < head.size(); ++lines) {
        size_t end = head.find("\r\n", at);
        std::string line = head.substr(at, end - at);
        at = end + 2;
        if (line.size() > maxLineBytes || lines >= maxHeadLines) return Fail(HEAD_TOO_LARGE);
        // A bare CR or LF inside a line: the line did not end with CR LF.
        bool badEnd = line.find_first_of("\r\n") != std::string::npos;
        if (lines == 0) {
            if (badEnd || ParseStatusLine(line)) return Fail(BAD_STATUS_LINE);
        } else {
            if (badEnd) return Fail(BAD_LINE_END);
            if (AddHeaderLine(line, lastName)) return Fail(BAD_HEADER_NAME);
        }
    }
    head.clear();
    return ChooseFraming();
}

// "HTTP/x.y NNN reason": the code is three digits after the first space.
bool CHttpResponseParser::ParseStatusLine(const std::string& line)
{
    size_t space = line.find(' ');
    if (line.compare(0, 5, "HTTP/") != 0 || space == std::string::npos || line.size() < space + 4) return true;
    std::string code = line.substr(space + 1, 3);
    if (line.size() > space + 4 && line[space + 4] != ' ') return true;
    if (!std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }) || code[0] == '0')
        return true;
    statusCode = std::stoi(code);
    return false;
}

// "name: value" (name lower-cased; a repeated name joins its values with ", "), or a
// continuation line starting with a space or tab.
bool CHttpResponseParser::AddHeaderLine(const std::string& line, std::string& lastName)
{
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
        if (lastName.empty()) return true;
        std::string more = Trim(line);
        std::string& value = headers[lastName];
        if (!more.empty()) value += value.empty() ? more : " " + more;
        return false;
    }
    size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return true;
    std::string name = line.substr(0, colon);
    if (!std::all_of(name.begin(), name.end(), [](char c) { return IsNameChar(static_cast<unsigned char>(c)); }))
        return true;
    name = Lower(name);
    std::string value = Trim(line.substr(colon + 1));
    auto found = headers.find(name);
    if (found == headers.end()) headers[name] = value;
    else found->second += ", " + value;
    lastName = name;
    return false;
}

// Chunked coding wins over a content-length; 204 and 304 answers have no body.
bool CHttpResponseParser::ChooseFraming()
{
    // An interim answer (100 Continue and the like) is followed by the real one.
    if (statusCode >= 100 && statusCode < 200) {
        if (++interimHeads > maxInterimHeads) return Fail(HEAD_TOO_LARGE);
        statusCode = 0;
        headers.clear();
        return false;
    }
    if (OnHead()) {
        phase = COMPLETE;
        return false;
    }
    if (statusCode == 204 || statusCode == 304) return Complete();
    auto encoding = headers.find("transfer-encoding");
    if (encoding != headers.end()) {
        if (Lower(encoding->second) != "chunked") return Fail(UNSUPPORTED_ENCODING);
        phase = BODY_CHUNKED;
        return false;
    }
    auto length = headers.find("content-length");
    if (length == headers.end()) return Fail(NO_FRAMING);
    // Repeated content-length headers must agree ("5, 5").
    std::string text = length->second;
    std::string first = Trim(text.substr(0, text.find(',')));
    for (size_t at = 0; at != std::string::npos;) {
        size_t comma = text.find(',', at);
        if (Trim(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at)) != first)
            return Fail(BAD_CONTENT_LENGTH);
        at = comma == std::string::npos ? comma : comma + 1;
    }
    if (!ParseLength(first, contentLength)) {
        contentLength = -1;
        return Fail(BAD_CONTENT_LENGTH);
    }
    if (contentLength == 0) return Complete();
    phase = BODY_LENGTH;
    return false;
}

bool CHttpResponseParser::FeedLengthBody(const char*& data, size_t& size)
{
    uint64_t left = static_cast<uint64_t>(contentLength) - received;
    size_t take = static_cast<size_t>(std::min<uint64_t>(left, size));
    if (take && TakeBody(data, take)) return true;
    data += take;
    size -= take;
    if (received == static_cast<uint64_t>(contentLength)) return Complete();
    return false;
}

bool CHttpResponseParser::FeedChunked(const char*& data, size_t& size)
{
    while (size && phase == BODY_CHUNKED) {
        if (chunkStep == CHUNK_SIZE) {
            const char* newline = static_cast<const char*>(memchr(data, '\n', size));
            size_t take = newline ? static_cast<size_t>(newline - data) + 1 : size;
            chunkLine.append(data, take);
            data += take;
            size -= take;
            if (chunkLine.size() > maxChunkLineBytes) return Fail(BAD_CHUNK);
            if (newline && ParseChunkSize()) return true;
        } else if (chunkStep == CHUNK_DATA) {
            size_t take = static_cast<size_t>(std::min<uint64_t>(chunkLeft, size));
            if (TakeBody(data, take)) return true;
            data += take;
            size -= take;
            chunkLeft -= take;
            if (chunkLeft == 0) chunkStep = CHUNK_END;
        } else {
            // The CR LF after a chunk's data, possibly split between pieces.
            chunkLine += *data++;
            --size;
            if (chunkLine.size() == 2) {
                if (chunkLine != "\r\n") return Fail(BAD_CHUNK);
                chunkLine.clear();
                chunkStep = CHUNK_SIZE;
            }
        }
    }
    return false;
}

// "HEX[;extension]" CR LF; a size of 0 ends the body (trailers are not read).
bool CHttpResponseParser::ParseChunkSize()
{
    if (chunkLine.size() < 2 || chunkLine.compare(chunkLine.size() - 2, 2, "\r\n") != 0) return Fail(BAD_CHUNK);
    std::string text = chunkLine.substr(0, chunkLine.size() - 2);
    chunkLine.clear();
    text = Trim(text.substr(0, text.find(';')));
    if (text.empty() || text.size() > 15) return Fail(BAD_CHUNK);
    uint64_t value = 0;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return Fail(BAD_CHUNK);
        value = value * 16 + static_cast<uint64_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    if (value == 0) return Complete();
    chunkLeft = value;
    chunkStep = CHUNK_DATA;
    return false;
}

bool CHttpResponseParser::TakeBody(const char* data, size_t size)
{
    received += size;
    int code = OnBody(data, size);
    return code != NONE ? Fail(code) : false;
}

int CHttpResponseParser::OnBody(const char* data, size_t size)
{
    if (body.size() + size > memoryLimit) return BODY_TOO_LARGE;
    body.append(data, size);
    return NONE;
}

bool CHttpResponseParser::Complete()
{
    int code = OnComplete();
    if (code != NONE) return Fail(code);
    phase = COMPLETE;
    return false;
}
