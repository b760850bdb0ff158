// CHttpResponseParser: reads one HTTP/1.1 response from bytes in pieces of any size: the status
// line, the header lines (names lower-cased, continuation lines joined), then a body framed by
// content-length or chunked transfer coding. It owns no socket, so tests and the fuzz target feed
// it directly.
//
// Everything the server controls is bounded: each head line, the whole head, chunk-size lines and
// the body kept in memory. Bytes after the end of the body are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class CHttpResponseParser {
public:
    using CHeaders = std::map<std::string, std::string>;

    enum PHASE { IDLE = 0, HEADER = 1, BODY_LENGTH = 2, BODY_CHUNKED = 3, COMPLETE = 4 };
    enum ERROR_CODE {
        NONE = 0,
        BAD_STATUS_LINE = 238,
        BAD_HEADER_NAME = 258,
        BAD_LINE_END = 272,
        UNSUPPORTED_ENCODING = 326,
        NO_FRAMING = 335,
        // Beyond these: a head line or the head too long, a content-length that is no
        // non-negative number, a chunk-size line that is no hexadecimal size (or too long, or too
        // large), a body larger than the memory bound, the connection closed before the response
        // was complete.
        HEAD_TOO_LARGE = 620,
        BAD_CONTENT_LENGTH = 621,
        BAD_CHUNK = 622,
        BODY_TOO_LARGE = 623,
        CLOSED_EARLY = 624,
    };

    static constexpr size_t maxLineBytes = 8192;
    static constexpr size_t maxHeadBytes = 65536;
    static constexpr size_t maxHeadLines = 100;
    static constexpr size_t maxChunkLineBytes = 1024;
    // Interim (1xx) heads skipped before the final one at most.
    static constexpr int maxInterimHeads = 10;
    static constexpr uint64_t maxMemoryBody = 64ull << 20;

    // `memoryLimit`: the most body bytes kept in memory.
    explicit CHttpResponseParser(uint64_t memoryLimit = maxMemoryBody) : memoryLimit(memoryLimit) {}
    virtual ~CHttpResponseParser() = default;

    // Forgets the response read so far and waits for a new one.
    void Reset();
    // Reads the next bytes; true on failure (GetErrorCode tells which). Once failed or complete,
    // further bytes are ignored.
    bool Feed(const char* data, size_t size);
    // The connection has closed: true (CLOSED_EARLY) unless the response was complete.
    bool Finish();

    int GetPhase() const { return phase; }
    bool IsComplete() const { return phase == COMPLETE; }
    int GetErrorCode() const { return errorCode; }
    int GetStatusCode() const { return statusCode; }
    const CHeaders& GetHeaders() const { return headers; }
    // The value of a header by lower-cased name, "" when absent.
    std::string GetHeader(const std::string& name) const;
    // -1 without a content-length header.
    int64_t GetContentLength() const { return contentLength; }
    // Body bytes received so far (wherever they went).
    uint64_t GetReceivedBytes() const { return received; }
    // The body kept in memory (empty when the bytes went elsewhere through OnBody).
    const std::string& GetBody() const { return body; }

protected:
    // Called once the head is read, before any body byte: true stops the parser here (the
    // response then counts as complete without a body), as a redirect does.
    virtual bool OnHead() { return false; }
    // Takes body bytes; returns 0 or an error code. By default keeps them in memory.
    virtual int OnBody(const char* data, size_t size);
    // The body is complete; returns 0 or an error code.
    virtual int OnComplete() { return 0; }
    // Records a failure; the parser ignores everything afterwards.
    bool Fail(int code);

private:
    bool FeedHead(const char*& data, size_t& size);
    bool ParseHead();
    bool ParseStatusLine(const std::string& line);
    bool AddHeaderLine(const std::string& line, std::string& lastName);
    bool ChooseFraming();
    bool FeedLengthBody(const char*& data, size_t& size);
    bool FeedChunked(const char*& data, size_t& size);
    bool ParseChunkSize();
    bool TakeBody(const char* data, size_t size);
    bool Complete();

    enum CHUNK_STEP { CHUNK_SIZE, CHUNK_DATA, CHUNK_END };

    uint64_t memoryLimit;
    int phase = IDLE;
    int errorCode = NONE;
    std::string head;
    int statusCode = 0;
    int interimHeads = 0;
    CHeaders headers;
    int64_t contentLength = -1;
    uint64_t received = 0;
    int chunkStep = CHUNK_SIZE;
    uint64_t chunkLeft = 0;
    std::string chunkLine;
    std::string body;
};
