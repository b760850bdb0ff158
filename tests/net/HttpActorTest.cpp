// The request parser fed piece by piece, as the network splits requests: what reaches OnGet and
// OnPost, what is never answered, what closes the connection, the loopback checks and the
// answer's head.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include "net/HttpActor.h"

namespace {

// Records each request and answers it with its path; the answers go to the other end of a
// socket pair, where the test reads them.
class CRecordingActor : public CHttpActor {
public:
    // The actor gets sockets[0] of the pair; whatever it answers is read back from sockets[1] in
    // Answers.
    explicit CRecordingActor(int socket) : CHttpActor(socket, "127.0.0.1") {}
    // One entry per request that reaches OnGet or OnPost, in arrival order, as "METHOD path" plus
    // the body for a POST; the parse cases compare this list whole.
    std::vector<std::string> calls;
    // The headers of the last GET; the folded-header test expects lower-case names as keys and one
    // value per name.
    std::map<std::string, std::string> lastHeaders;

protected:
    // The path is sent back as the body, so AnswerHead can find "/a" right after the blank line
    // that ends the head.
    void OnGet(const std::string& path) override
    {
        calls.push_back("GET " + path);
        lastHeaders = GetHeaders();
        Respond("200", path, false);
    }
    void OnPost(const std::string& path, const char* body, size_t length) override
    {
        calls.push_back("POST " + path + " " + std::string(body, length));
        // The byte one past the body must be zero, so the body can be read as a C string even when
        // `length` counts zero bytes inside it, as in the "a\0b" case.
        EXPECT_EQ(body[length], '\0');
        Respond("200", path, false);
    }
};

struct CPair {
    int sockets[2] = {-1, -1};
    std::unique_ptr<CRecordingActor> actor;
    CPair()
    {
        // The pair is non-blocking, so the recv loop in Answers ends with -1 once nothing is left
        // instead of waiting.
        socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, sockets);
        actor = std::make_unique<CRecordingActor>(sockets[0]);
    }
    // Only the test's end, sockets[1], is closed here; nothing in CPair closes sockets[0].
    ~CPair() { close(sockets[1]); }
    // Feeds the pieces; true when one of them asked to close the connection.
    bool Feed(const std::vector<std::string>& pieces)
    {
        // Feeding stops at the first piece for which OnData returns true, so no piece is fed after
        // a close is asked for.
        for (const std::string& piece : pieces)
            if (actor->OnData(piece.data(), piece.size())) return true;
        return false;
    }
    // What was answered so far.
    std::string Answers()
    {
        // Flush comes before reading so that pending answers have been written to the socket.
        actor->Flush();
        std::string text;
        char buffer[4096];
        // Reads until recv returns 0 or -1, which on this non-blocking socket means everything
        // sent so far has been read.
        for (ssize_t n; (n = recv(sockets[1], buffer, sizeof buffer, 0)) > 0;) text.append(buffer, n);
        return text;
    }
};

struct CParseCase {
    const char* what;
    std::vector<std::string> pieces;
    std::vector<std::string> calls;
};

// Each case gets a fresh pair, and none of them may ask to close. An empty `calls` list means the
// parser stops answering after that request but keeps the connection. The zero-byte body case
// counts 18 + 19 + 2 head bytes plus "a\0b" for 42 bytes, and its expected call is 8 + 3 = 11
// bytes.
const CParseCase parseCases[] = {
    {"one request split at every place", {"G", "ET /v", "ar/x HT", "TP/1.1\r", "\nHost: 127.0.0.1\r\n", "\r", "\n"},
     {"GET /var/x"}},
    {"two requests in one piece, in order", {"GET /a HTTP/1.1\r\n\r\nGET /b HTTP/1.1\r\n\r\n"}, {"GET /a", "GET /b"}},
    {"a lower-case method", {"get /x HTTP/1.1\r\n\r\n"}, {"GET /x"}},
    {"a body over three pieces", {"POST /lua/f HTTP/1.1\r\nContent-Length: 10\r\n\r\n0123", "456", "789"},
     {"POST /lua/f 0123456789"}},
    {"bytes behind the body start the next request",
     {"POST /p HTTP/1.1\r\ncontent-length: 3\r\n\r\nabcGET /next HTTP/1.1\r\n\r\n"}, {"POST /p abc", "GET /next"}},
    {"a body holding a zero byte", {std::string("POST /p HTTP/1.1\r\nContent-Length: 3\r\n\r\na\0b", 42)},
     {std::string("POST /p a\0b", 11)}},
    {"content length 0", {"POST /lua/f HTTP/1.1\r\nContent-Length: 0\r\n\r\n"}, {"POST /lua/f "}},
    {"no content length: never answered, nor anything after",
     {"POST /p HTTP/1.1\r\n\r\nabc", "GET /later HTTP/1.1\r\n\r\n"}, {}},
    {"an unknown method: nothing after is answered", {"PUT /p HTTP/1.1\r\n\r\nGET /x HTTP/1.1\r\n\r\n"}, {}},
    {"CR without LF", {"GET /p HTTP/1.1\rX\r\n\r\nGET /x HTTP/1.1\r\n\r\n"}, {}},
    {"a zero byte in the head", {std::string("GET /p\0 HTTP/1.1\r\n\r\n", 20)}, {}},
};

TEST(HttpActor, ParsesRequestsAcrossPieces)
{
    for (const CParseCase& c : parseCases) {
        CPair pair;
        // Even the rejected cases leave the connection open: they are only left unanswered.
        EXPECT_FALSE(pair.Feed(c.pieces)) << c.what;
        EXPECT_EQ(pair.actor->calls, c.calls) << c.what;
    }
}

TEST(HttpActor, FoldedHeaderLinesJoinAndNamesAreCaseInsensitive)
{
    CPair pair;
    // "\tstray" continues no header and is dropped. The second X-LONG replaces the folded first
    // value, so only "three" remains. Names are lower-cased and leading blanks and tabs are
    // trimmed from values.
    pair.Feed({"GET / HTTP/1.1\r\n\tstray\r\nX-Long: one\r\n\t  two\r\nX-LONG:  three\r\nAccept:\t*/*\r\n\r\n"});
    ASSERT_EQ(pair.actor->calls.size(), 1u);
    std::map<std::string, std::string> expected{{"x-long", "three"}, {"accept", "*/*"}};
    EXPECT_EQ(pair.actor->lastHeaders, expected);
    CPair folded;
    folded.Feed({"GET / HTTP/1.1\r\nX-Long: one\r\n\t  two\r\n\r\n"});
    // A continuation line is joined with no space between the parts: "one" + "two" gives "onetwo".
    EXPECT_EQ(folded.actor->lastHeaders["x-long"], "onetwo");
}

TEST(HttpActor, RequestsPastTheirBoundsCloseTheConnection)
{
    // One byte past the line bound, with no line end at all, so the bound must apply before any CR
    // LF arrives.
    const std::string line(CHttpActor::maxLineBytes + 1, 'a');
    const std::vector<std::string> cases[] = {
        {"GET /" + line},
        {"GET / HTTP/1.1\r\nX: " + line},
        {"POST / HTTP/1.1\r\nContent-Length: " + std::to_string(CHttpActor::maxBodyBytes + 1) + "\r\n\r\n"},
    };
    for (const auto& pieces : cases) {
        CPair pair;
        EXPECT_TRUE(pair.Feed(pieces)) << pieces[0].substr(0, 40);
    }
    // Endless headers: each line short, the whole head too long.
    CPair endless;
    bool closed = endless.Feed({"GET / HTTP/1.1\r\n"});
    // Each filler line is 40 bytes, well under the line bound, so only a bound on the whole head
    // can close the connection; the 100000-line cap keeps the loop finite.
    for (int k = 0; k < 100000 && !closed; ++k) closed = endless.Feed({"X-Filler: 0123456789012345678901234567\r\n"});
    EXPECT_TRUE(closed);
    // The head never ended, so no request reached OnGet.
    EXPECT_TRUE(endless.actor->calls.empty());
}

TEST(HttpActor, ForeignHostOrOriginIsForbidden)
{
    const struct {
        const char* headers;
        bool allowed;
    } cases[] = {
        {"", true},
        {"Host: 127.0.0.1:8080\r\n", true},
        {"Host: localhost\r\n", true},
        {"Host: [::1]:9000\r\nOrigin: http://localhost:9000\r\n", true},
        {"Host: attacker.example\r\n", false},
        {"Host: 127.0.0.1.attacker.example\r\n", false},
        {"Host: 127.0.0.1\r\nOrigin: http://attacker.example\r\n", false},
        {"Host: 127.0.0.1\r\nOrigin: null\r\n", false},
    };
    for (const auto& c : cases) {
        CPair pair;
        // OnPost would answer 200, so a 403 as the first answer means the POST never reached the
        // handler. The one call left is then GET /after, which has no Host and is allowed like the
        // first case.
        pair.Feed({std::string("POST /lua/f HTTP/1.1\r\n") + c.headers + "Content-Length: 1\r\n\r\nxGET /after HTTP/1.1\r\n\r\n"});
        std::string answers = pair.Answers();
        EXPECT_EQ(pair.actor->calls.size(), c.allowed ? 2u : 1u) << c.headers;
        EXPECT_EQ(answers.find("HTTP/1.1 403 Forbidden\r\n") == 0, !c.allowed) << c.headers;
    }
}

TEST(HttpActor, LoopbackNames)
{
    // Any 127.x.y.z address, names in any letter case, a trailing dot, a port up to 65535 and a
    // bracketed [::1] all count as loopback.
    for (const char* host : {"localhost", "LocalHost:80", "localhost.", "127.0.0.1", "127.1.2.3:65535", "[::1]"})
        EXPECT_TRUE(CHttpActor::IsLoopbackHost(host)) << host;
    // An empty name, an octet over 255, three octets, a port that is not a number, text after the
    // bracket, a longer domain or a second port are each refused.
    for (const char* host : {"", "example.com", "128.0.0.1", "127.0.0.256", "127.0.0", "[::2]", "localhost:x",
                             "[::1]x", "localhost.example", "127.0.0.1:80:80"})
        EXPECT_FALSE(CHttpActor::IsLoopbackHost(host)) << host;
    EXPECT_FALSE(CHttpActor::IsLoopbackOrigin("https://attacker.example"));
    EXPECT_FALSE(CHttpActor::IsLoopbackOrigin("file://"));
}

TEST(HttpActor, AnswerHead)
{
    // 2026-03-01 04:05:06 UTC, a Sunday.
    const std::time_t when = 1772337906;
    // The hour in the Date line is not zero-padded. Keep-alive false gives "Connection: close",
    // and Content-Type is text/html in both heads.
    EXPECT_EQ(CHttpActor::FormatHead("200", 5, false, {}, when),
              "HTTP/1.1 200\r\nDate: Sun, 01 Mar 2026 4:05:06 GMT\r\nConnection: close\r\nContent-Type: text/html\r\n"
              "Content-Length: 5\r\n\r\n");
    // Extra headers follow Content-Length sorted by name: X-B is given first, yet X-A is written
    // first.
    EXPECT_EQ(CHttpActor::FormatHead("200 OK", 0, true, {{"X-B", "2"}, {"X-A", "1"}}, when),
              "HTTP/1.1 200 OK\r\nDate: Sun, 01 Mar 2026 4:05:06 GMT\r\nConnection: Keep-Alive\r\n"
              "Content-Type: text/html\r\nContent-Length: 0\r\nX-A: 1\r\nX-B: 2\r\n\r\n");
    CPair pair;
    pair.Feed({"GET /a HTTP/1.1\r\n\r\n"});
    std::string answer = pair.Answers();
    // The body is the path "/a", sent right after the blank line.
    EXPECT_EQ(answer.substr(answer.size() - 6), "\r\n\r\n/a");
}

}  // namespace
