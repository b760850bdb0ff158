// The HTTP/1.1 request parser (a byte-at-a-time state machine that keeps partial text between
// pieces), the answer writer and the loopback checks on Host and Origin.
#include "net/HttpActor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
// Indexed by tm_wday and tm_mon; the % 7 and % 12 in FormatHead keep the index in range.
const char* const weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// ASCII only, so the result does not depend on the locale as tolower's does.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerText(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), Lower);
    return text;
}

bool IsDigits(const std::string& text)
{
    // Port text of one to five digits; its value is not checked.
    return !text.empty() && text.size() <= 5 && text.find_first_not_of("0123456789") == std::string::npos;
}

// "127.a.b.c" with every part a number up to 255.
bool IsLoopbackIpv4(const std::string& name)
{
    int parts = 0;
    size_t at = 0;
    while (at <= name.size()) {
        size_t dot = name.find('.', at);
        std::string part = name.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) return false;
        // atoi is given at most three digits here.
        if (std::atoi(part.c_str()) > 255 || (parts == 0 && part != "127")) return false;
        ++parts;
        if (dot == std::string::npos) break;
        at = dot + 1;
    }
    return parts == 4;
}
}

bool CHttpActor::IsLoopbackHost(const std::string& host)
{
    std::string name = host, port;
    // A bracketed IPv6 literal passes only as "::1", with an optional ":port". For "[::1]:8080"
    // the name is "::1" and the port is ":8080".
    if (!name.empty() && name[0] == '[') {
        size_t close = name.find(']');
        if (close == std::string::npos) return false;
        port = name.substr(close + 1);
        name = name.substr(1, close - 1);
        if (!port.empty() && (port[0] != ':' || !IsDigits(port.substr(1)))) return false;
        return name == "::1";
    }
    // The first colon splits off the port, so an unbracketed "::1" fails: ":1" is not all digits.
    size_t colon = name.find(':');
    if (colon != std::string::npos) {
        if (!IsDigits(name.substr(colon + 1))) return false;
        name.resize(colon);
    }
    // Case is ignored, and the form with a trailing dot is also accepted.
    name = LowerText(name);
    return name == "localhost" || name == "localhost." || IsLoopbackIpv4(name);
}

bool CHttpActor::IsLoopbackOrigin(const std::string& origin)
{
    static const std::string scheme = "http://";
    if (origin.compare(0, scheme.size(), scheme) != 0) return false;
    return IsLoopbackHost(origin.substr(scheme.size()));
}

std::string CHttpActor::FormatHead(const std::string& status, size_t length, bool keepAlive, const CHeaders& extra,
                                   std::time_t now)
{
    std::string extraText;
    for (const auto& [name, value] : extra) extraText += name + ": " + value + "\r\n";
    std::tm utc{};
    gmtime_r(&now, &utc);
    // %.200s caps the status text so the fixed part fits in 512 bytes. Extra headers are appended
    // outside this buffer, uncapped.
    char head[512];
    std::snprintf(head, sizeof head,
                  "HTTP/1.1 %.200s\r\nDate: %s, %02d %s %d %d:%02d:%02d GMT\r\nConnection: %s\r\n"
                  "Content-Type: text/html\r\nContent-Length: %lu\r\n",
                  status.c_str(), weekdays[utc.tm_wday % 7], utc.tm_mday, months[utc.tm_mon % 12], utc.tm_year + 1900,
                  utc.tm_hour, utc.tm_min, utc.tm_sec, keepAlive ? "Keep-Alive" : "close",
                  static_cast<unsigned long>(length));
    // The empty line closes the header block.
    return head + extraText + "\r\n";
}

void CHttpActor::RespondWithHeaders(const std::string& status, const std::string& body, bool keepAlive,
                                    const CHeaders& extra)
{
    Send(FormatHead(status, body.size(), keepAlive, extra, std::time(nullptr)) + body);
}

void CHttpActor::Reset()
{
    method.clear();
    isPost = false;
    path.clear();
    version.clear();
    pendingCr = false;
    line.clear();
    headerLines.clear();
    headerBytes = 0;
    headers.clear();
    contentLength = -1;
    // Swapping with an empty string frees the capacity that reserve may have taken; clear would
    // keep it.
    std::string().swap(body);
}

bool CHttpActor::OnData(const char* bytes, size_t length)
{
    size_t at = 0;
    // The loop also runs in BODY with no bytes left, so a GET whose headers end exactly at the
    // piece's end is dispatched now. ReadBody's WAIT breaks out when a POST needs more bytes.
    // BETWEEN consumes no byte, and once at reaches length the loop stops, so Reset waits for the
    // next piece.
    while (!abandoned && (at < length || parseState == BODY)) {
        STEP step = GO_ON;
        if (parseState == BODY) {
            step = ReadBody(bytes, length, at);
            if (step == WAIT) break;
        } else if (parseState == BETWEEN) {
            Reset();
            parseState = METHOD;
        } else {
            char c = bytes[at++];
            // A zero byte has no place in a request line or header.
            if (c == '\0') step = WAIT, abandoned = true;
            else if (parseState == METHOD) step = ReadMethod(c);
            else if (parseState == TARGET) {
                if (c == ' ') parseState = VERSION;
                else if (path.size() >= maxLineBytes) step = CLOSE;
                else path += c;
            } else if (parseState == VERSION) {
                if (ReadLine(c, version, step)) parseState = HEADER_LINES;
            } else if (ReadLine(c, line, step)) {
                step = EndHeaderLine();
            }
        }
        // Only CLOSE asks the server to close the connection; abandoning does not.
        if (step == CLOSE) return true;
    }
    return false;
}

CHttpActor::STEP CHttpActor::ReadMethod(char c)
{
    if (c != ' ') {
        // An over-long method abandons the request quietly instead of closing.
        if (method.size() >= maxMethodBytes) abandoned = true;
        else method += c;
        return GO_ON;
    }
    // Methods are matched in any case: "get" is GET.
    std::string upper = method;
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    // "GeT" passes as GET.
    if (upper == "GET") isPost = false;
    else if (upper == "POST") isPost = true;
    else abandoned = true;
    parseState = TARGET;
    return GO_ON;
}

bool CHttpActor::ReadLine(char c, std::string& into, STEP& step)
{
    // A CR must be followed by LF, or parsing is abandoned. A bare LF is kept as text in the line.
    if (pendingCr) {
        pendingCr = false;
        if (c == '\n') return true;
        abandoned = true;
        return false;
    }
    if (c == '\r') pendingCr = true;
    else if (into.size() >= maxLineBytes) step = CLOSE;
    else into += c;
    return false;
}

CHttpActor::STEP CHttpActor::EndHeaderLine()
{
    std::string text;
    // The swap takes the line's text and leaves line empty for the next one.
    text.swap(line);
    if (text.empty()) {
        SplitHeaders();
        parseState = BODY;
        return GO_ON;
    }
    // headerBytes counts line text without the CRLF, folded lines included.
    headerBytes += text.size();
    if (headerBytes > maxHeaderBytes) return CLOSE;
    if (text[0] == ' ' || text[0] == '\t') {
        // A folded line continues the header before it; one before any header is dropped.
        size_t start = text.find_first_not_of(" \t");
        // The continuation is joined with no space: "A: b" followed by "  c" gives "A: bc".
        if (!headerLines.empty() && start != std::string::npos) headerLines.back() += text.substr(start);
        return GO_ON;
    }
    if (headerLines.size() >= maxHeaderLines) return CLOSE;
    headerLines.push_back(std::move(text));
    return GO_ON;
}

void CHttpActor::SplitHeaders()
{
    for (const std::string& header : headerLines) {
        size_t colon = header.find(':');
        // A line with no colon becomes a header named by the whole line, with an empty value.
        std::string name = header.substr(0, colon);
        std::string value;
        if (colon != std::string::npos) {
            size_t start = header.find_first_not_of(" \t", colon + 1);
            if (start != std::string::npos) value = header.substr(start);
        }
        // Names are lowercased and values are kept as they are; a repeated name keeps its last
        // value.
        headers[LowerText(name)] = value;
    }
}

CHttpActor::STEP CHttpActor::ReadBody(const char* bytes, size_t length, size_t& at)
{
    // Content-Length is not read for GET, so body bytes a GET carries are parsed as the next
    // request.
    if (!isPost) {
        Dispatch();
        return GO_ON;
    }
    // -1 means Content-Length is not read yet; it is read once per request.
    if (contentLength < 0) {
        auto found = headers.find("content-length");
        if (found == headers.end()) {
            abandoned = true;
            return WAIT;
        }
        // Text that is not a number gives 0, which means an empty body.
        long announced = std::strtol(found->second.c_str(), nullptr, 10);
        if (announced < 0) {
            abandoned = true;
            return WAIT;
        }
        if (announced > maxBodyBytes) return CLOSE;
        contentLength = static_cast<int>(announced);
        body.reserve(static_cast<size_t>(contentLength));
    }
    // Body bytes are taken as they are; what lies behind the body starts the next request.
    size_t take = std::min(length - at, static_cast<size_t>(contentLength) - body.size());
    body.append(bytes + at, take);
    at += take;
    // WAIT ends this call; the next piece resumes the body from its first byte.
    if (body.size() < static_cast<size_t>(contentLength)) return WAIT;
    Dispatch();
    return GO_ON;
}

void CHttpActor::Dispatch()
{
    // Set first so the next pass of OnData's loop resets the parser for the next request.
    parseState = BETWEEN;
    auto host = headers.find("host");
    auto origin = headers.find("origin");
    // A missing Host or Origin passes; a header that is present must name this machine.
    if ((host != headers.end() && !IsLoopbackHost(host->second)) ||
        (origin != headers.end() && !IsLoopbackOrigin(origin->second))) {
        Respond("403 Forbidden", "Forbidden: the debug server answers this machine's own programs only.\n", false);
        return;
    }
    // c_str passes the body with a terminating zero byte after its length.
    if (isPost) OnPost(path, body.c_str(), body.size());
    else OnGet(path);
}
