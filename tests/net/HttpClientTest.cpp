// The HTTP client against a real server on the loopback interface: request texts, body framings,
// redirects, malformed and cut answers, downloads, and connections that cannot be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/net/HttpTestServer.h"
#include "tests/net/NetTestSupport.h"

namespace {
// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class HttpClientTest : public testing::Test {
protected:
    // Port 0 means the server did not start, and the test stops before any request is made.
    void SetUp() override { ASSERT_NE(server.Port(), 0) << "the test server did not start"; }

    CHttpTestServer server;
};
}

TEST_F(HttpClientTest, GetWritesTheRequestTextWithExtraHeadersInNameOrder)
{
    // ForUrl takes the host and port from the URL. The path "echo?q=1" has no leading slash, yet
    // the expected request line has "/echo?q=1".
    auto http = CHttpSocket::ForUrl(server.Url("/"));
    // A header with a line break would smuggle lines into the request: it is left out.
    http->SetHeaders({{"X-B", "2"}, {"X-A", "1"}, {"X-Evil", "a\r\nInjected: yes"}});
    // Get and RunRequest return false on success.
    ASSERT_FALSE(http->Get("echo?q=1"));
    ASSERT_FALSE(RunRequest(*http)) << http->GetErrorCode();
    EXPECT_EQ(http->GetStatusCode(), 200);
    // The echo endpoint answers with the request text it received. X-Evil is missing from it, and
    // X-A comes before X-B after the fixed headers.
    EXPECT_EQ(http->GetBody(),
              "GET /echo?q=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: CHttpSocket/1.0 (Windows) Velmora Framework\r\n"
              "Connection: Keep-Alive\r\nCache-Control: no-cache\r\nX-A: 1\r\nX-B: 2\r\n\r\n");
    // Response header names are looked up in lower case; the length the server declared matches
    // the echoed body.
    EXPECT_EQ(http->GetResponseHeaders().at("content-length"), std::to_string(http->GetBody().size()));
}

TEST_F(HttpClientTest, PostSendsItsLengthAndBodyBytes)
{
    auto http = CHttpSocket::ForUrl(server.Url("/echo"));
    // Seven bytes with a zero byte inside, so the body must be sent by its length; the request
    // says Content-Length: 7.
    const std::string body("a=1&b\0c", 7);
    ASSERT_FALSE(http->Post("/echo", body.data(), body.size()));
    ASSERT_FALSE(RunRequest(*http)) << http->GetErrorCode();
    EXPECT_EQ(http->GetBody(), "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: CHttpSocket/1.0 (Windows) Velmora "
                               "Framework\r\nConnection: Keep-Alive\r\nCache-Control: no-cache\r\nContent-Length: 7\r\n\r\n" +
                                   body);
}

TEST_F(HttpClientTest, BodiesOfEveryFramingArriveWhole)
{
    // The letters run on across chunks: a 5-byte chunk and a 3-byte chunk give "abcdefgh".
    auto chunked = Fetch(server.Url("/chunked?sizes=5,3"));
    EXPECT_EQ(chunked->GetErrorCode(), 0);
    EXPECT_EQ(chunked->GetBody(), "abcdefgh");

    // Many chunks across many reads, split anywhere.
    auto manyChunks = Fetch(server.Url("/chunked?sizes=1,4096,70000,2,9999"));
    EXPECT_EQ(manyChunks->GetErrorCode(), 0);
    std::string letters;
    // Byte i is 'a' + i % 26 over the whole body of 1 + 4096 + 70000 + 2 + 9999 = 84098 bytes,
    // with no restart at a chunk edge.
    for (size_t i = 0; i < 1u + 4096 + 70000 + 2 + 9999; ++i) letters += static_cast<char>('a' + i % 26);
    EXPECT_EQ(manyChunks->GetBody(), letters);

    // A large body fills the receive buffer, which grows from 4095 bytes on.
    const size_t n = 3 << 20;
    auto big = Fetch(server.Url("/big?n=" + std::to_string(n)));
    ASSERT_EQ(big->GetErrorCode(), 0);
    ASSERT_EQ(big->GetBody().size(), n);
    EXPECT_EQ(static_cast<unsigned char>(big->GetBody()[n - 1]), (n - 1) % 256);
    // After a body this size, the receive size must have grown past its starting size.
    EXPECT_GT(big->GetReceiveSize(), CClientSocket::initialReceiveSize);

    // A response sent one byte at a time.
    auto dribbled = Fetch(server.Url("/dribble?body=slowly"));
    EXPECT_EQ(dribbled->GetErrorCode(), 0);
    EXPECT_EQ(dribbled->GetBody(), "slowly");

    // A name looked up on the worker thread.
    auto named = Fetch(server.Url("/text?body=named", "localhost"));
    EXPECT_EQ(named->GetErrorCode(), 0);
    EXPECT_EQ(named->GetBody(), "named");
}

TEST_F(HttpClientTest, GetFollowsRedirectsToTheirLocation)
{
    CHttpTestServer other;
    ASSERT_NE(other.Port(), 0);
    // Relative locations are resolved against the request URL. A 301 goes to a second server. The
    // 307 goes to the second server, which answers with a 302 back to the first server, so two
    // redirects are followed.
    struct Case {
        std::string code, location, body;
    } cases[] = {
        {"302", "/text?body=same", "same"},
        {"301", other.Url("/text?body=other"), "other"},
        {"303", "text?body=relative", "relative"},
        {"307", other.Url("/redirect?code=302&to=" + CHttpTestServer::Encode(server.Url("/text?body=back"))), "back"},
    };
    for (const Case& c : cases) {
        auto http = Fetch(server.Url("/redirect?code=" + c.code + "&to=" + CHttpTestServer::Encode(c.location)));
        EXPECT_EQ(http->GetErrorCode(), 0) << c.location;
        EXPECT_EQ(http->GetStatusCode(), 200) << c.location;
        EXPECT_EQ(http->GetBody(), c.body) << c.location;
    }

    // A POST is answered by the redirect itself.
    auto post = CHttpSocket::ForUrl(server.Url("/"));
    // A POST is not redirected: the 302 and its body "moved" are the result, and no redirect is
    // counted.
    ASSERT_FALSE(post->Post("/redirect?to=/text", "x", 1));
    ASSERT_FALSE(RunRequest(*post));
    EXPECT_EQ(post->GetStatusCode(), 302);
    EXPECT_EQ(post->GetBody(), "moved");
    EXPECT_EQ(post->GetRedirectCount(), 0);

    // A loop ends after the bound with a code of its own.
    auto loop = Fetch(server.Url("/loop"));
    EXPECT_EQ(loop->GetErrorCode(), CHttpSocket::TOO_MANY_REDIRECTS);
    // The count stops one past maxRedirects, and the request is not complete.
    EXPECT_EQ(loop->GetRedirectCount(), CHttpSocket::maxRedirects + 1);
    EXPECT_FALSE(loop->IsComplete());

    // A location with a scheme other than http gives BAD_REDIRECT.
    auto foreign = Fetch(server.Url("/redirect?to=" + CHttpTestServer::Encode("ftp://127.0.0.1/x")));
    EXPECT_EQ(foreign->GetErrorCode(), CHttpSocket::BAD_REDIRECT);
}

TEST_F(HttpClientTest, MalformedOrCutAnswersFailWithTheirCode)
{
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    // The head size bound is tested by one line of 20000 bytes with no line end, by 200 short
    // header lines, and by 10 lines of 7000 bytes each. Lengths that overflow, and two different
    // lengths, are BAD_CONTENT_LENGTH. Seventeen hex digits overflow the chunk size, and a chunk
    // longer than its size is BAD_CHUNK. An answer that stops early, even an empty one, is
    // CLOSED_EARLY.
    struct Case {
        std::string answer;
        int code;
    } cases[] = {
        {"garbage\r\n\r\n", CHttpResponseParser::BAD_STATUS_LINE},
        {"HTTP/1.1 abc OK\r\nContent-Length: 0\r\n\r\n", CHttpResponseParser::BAD_STATUS_LINE},
        {std::string(20000, 'A'), CHttpResponseParser::HEAD_TOO_LARGE},
        {ok + [] { std::string lines; for (int i = 0; i < 200; ++i) lines += "X-" + std::to_string(i) + ": y\r\n"; return lines; }() + "\r\n",
         CHttpResponseParser::HEAD_TOO_LARGE},
        {ok + [] { std::string lines; for (int i = 0; i < 10; ++i) lines += "X-" + std::to_string(i) + ": " + std::string(7000, 'v') + "\r\n"; return lines; }() + "\r\n",
         CHttpResponseParser::HEAD_TOO_LARGE},
        {ok + "no colon here\r\n\r\n", CHttpResponseParser::BAD_HEADER_NAME},
        {ok + ": empty name\r\n\r\n", CHttpResponseParser::BAD_HEADER_NAME},
        {ok + "X: a\nY: b\r\n\r\n", CHttpResponseParser::BAD_LINE_END},
        {ok + "Content-Type: text/plain\r\n\r\nbody", CHttpResponseParser::NO_FRAMING},
        {ok + "Transfer-Encoding: gzip\r\n\r\nbody", CHttpResponseParser::UNSUPPORTED_ENCODING},
        {ok + "Content-Length: -5\r\n\r\nbody", CHttpResponseParser::BAD_CONTENT_LENGTH},
        {ok + "Content-Length: 4x\r\n\r\nbody", CHttpResponseParser::BAD_CONTENT_LENGTH},
        {ok + "Content-Length: 4\r\nContent-Length: 5\r\n\r\nbody", CHttpResponseParser::BAD_CONTENT_LENGTH},
        {ok + "Content-Length: 99999999999999999999999\r\n\r\nbody", CHttpResponseParser::BAD_CONTENT_LENGTH},
        {ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\nab\r\n0\r\n\r\n", CHttpResponseParser::BAD_CHUNK},
        {ok + "Transfer-Encoding: chunked\r\n\r\nfffffffffffffffff\r\n", CHttpResponseParser::BAD_CHUNK},
        {ok + "Transfer-Encoding: chunked\r\n\r\n2\r\nabX\r\n0\r\n\r\n", CHttpResponseParser::BAD_CHUNK},
        {ok + "Content-Length: 10\r\n\r\nabc", CHttpResponseParser::CLOSED_EARLY},
        {ok + "Transfer-Encoding: chunked\r\n\r\n5\r\nabcde\r\n", CHttpResponseParser::CLOSED_EARLY},
        {ok + "Content-Le", CHttpResponseParser::CLOSED_EARLY},
        {"", CHttpResponseParser::CLOSED_EARLY},
    };
    for (const Case& c : cases) {
        // Raw turns the text into a path whose answer is exactly those bytes.
        auto http = Fetch(server.Url(CHttpTestServer::Raw(c.answer)));
        EXPECT_EQ(http->GetErrorCode(), c.code) << c.answer.substr(0, 80);
        EXPECT_FALSE(http->IsComplete()) << c.answer.substr(0, 80);
        // After a failure, Receive returns true again: the error stays set.
        EXPECT_TRUE(http->Receive()) << "a failed request keeps failing";
    }
}

TEST_F(HttpClientTest, WellFormedOddAnswersAreRead)
{
    // Equal repeated lengths ("3, 3") are accepted, and a 204 needs no framing. A 100 answer is
    // skipped, and chunked coding wins over Content-Length, even written "Chunked".
    struct Case {
        std::string answer, body;
    } cases[] = {
        // Bytes past the length are not part of the body.
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabcdef", "abc"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 3, 3\r\n\r\nabc", "abc"},
        {"HTTP/1.1 204 No Content\r\n\r\n", ""},
        // An interim answer comes before the real one.
        {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", "ok"},
        // Chunk extensions and trailers are skipped; chunked coding wins over a length.
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nTransfer-Encoding: Chunked\r\n\r\n3;x=y\r\nabc\r\n0\r\nT: 1\r\n\r\n", "abc"},
    };
    for (const Case& c : cases) {
        auto http = Fetch(server.Url(CHttpTestServer::Raw(c.answer)));
        EXPECT_EQ(http->GetErrorCode(), 0) << c.answer;
        EXPECT_TRUE(http->IsComplete()) << c.answer;
        EXPECT_EQ(http->GetBody(), c.body) << c.answer;
    }
    // In answers, a folded line joins with one space ("one two"), and repeated names are joined
    // with ", " in arrival order.
    auto folded = Fetch(server.Url(CHttpTestServer::Raw(
        "HTTP/1.1 404 Not Found\r\nX-Long: one\r\n\ttwo\r\nSet-Thing: a\r\nset-thing: b\r\nContent-Length: 0\r\n\r\n")));
    EXPECT_EQ(folded->GetStatusCode(), 404);
    EXPECT_EQ(folded->GetResponseHeaders().at("x-long"), "one two");
    EXPECT_EQ(folded->GetResponseHeaders().at("set-thing"), "a, b");
}

TEST_F(HttpClientTest, DownloadsReplaceTheFileOnlyWhenComplete)
{
    CTempFolder folder;
    const std::string file = folder / "save.dat";
    folder.Write("save.dat", "old contents");

    // An answer cut at 3 of 10 body bytes; the socket is dropped before the file is read, and the
    // old contents must still be there.
    auto cut = Fetch(server.Url(CHttpTestServer::Raw("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc")), file);
    EXPECT_EQ(cut->GetErrorCode(), CHttpResponseParser::CLOSED_EARLY);
    cut.reset();
    EXPECT_EQ(ReadFile(file), "old contents");

    auto whole = Fetch(server.Url("/chunked?sizes=5,3"), file);
    EXPECT_EQ(whole->GetErrorCode(), 0);
    // A download to a file keeps no body in memory, yet GetBodyLength counts all 8 bytes.
    EXPECT_TRUE(whole->GetBody().empty());
    EXPECT_EQ(whole->GetBodyLength(), 8u);
    EXPECT_EQ(ReadFile(file), "abcdefgh");

    auto empty = Fetch(server.Url("/text?body="), file);
    EXPECT_EQ(empty->GetErrorCode(), 0);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(ReadFile(file), "");
    // The folder must hold only save.dat after three downloads.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "no temporary file stays";

    // A target whose parent folder does not exist fails with DOWNLOAD_OPEN_FAILED.
    auto unwritable = Fetch(server.Url("/text?body=x"), folder / "missing/folder/file");
    EXPECT_EQ(unwritable->GetErrorCode(), CHttpSocket::DOWNLOAD_OPEN_FAILED);
}

TEST_F(HttpClientTest, ConnectionsThatCannotBeMadeFail)
{
    // Nothing listens on a port that was just free.
    CHttpSocket refused("127.0.0.1", static_cast<uint16_t>(FreePort()));
    ASSERT_FALSE(refused.Get("/"));
    EXPECT_TRUE(RunRequest(refused));
    EXPECT_EQ(refused.GetErrorCode(), CClientSocket::CONNECTION_REFUSED);
    EXPECT_EQ(refused.GetSystemError(), ECONNREFUSED);

    CHttpSocket nameless("", 80);
    // An empty host fails in Get itself, with no RunRequest needed.
    EXPECT_TRUE(nameless.Get("/"));
    EXPECT_EQ(nameless.GetErrorCode(), CClientSocket::HOST_NOT_RESOLVED);

    // Receiving before anything was sent or connected.
    CHttpSocket idle("127.0.0.1", static_cast<uint16_t>(server.Port()));
    // Receive before any Get has no connection and gives NOT_CONNECTED.
    EXPECT_TRUE(idle.Receive());
    EXPECT_EQ(idle.GetErrorCode(), CClientSocket::NOT_CONNECTED);

    // ForUrl returns nullptr for a scheme other than http or https, or for an empty host; without
    // a port, https uses 443 and http uses 80.
    EXPECT_EQ(CHttpSocket::ForUrl("ftp://example.com/x"), nullptr);
    EXPECT_EQ(CHttpSocket::ForUrl("http:///x"), nullptr);
    EXPECT_EQ(CHttpSocket::ForUrl("https://example.com/x")->GetPort(), 443);
    EXPECT_EQ(CHttpSocket::ForUrl("http://example.com/x")->GetPort(), 80);
}
