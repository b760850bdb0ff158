// The response parser fed directly (any split of the bytes gives the same response; the memory
// bound), and the multipart form body layout.
#include <gtest/gtest.h>

#include <ctime>

#include "net/HttpResponseParser.h"
#include "net/MimeMultiPart.h"

namespace {
// The answer uses a folded header line, a chunk extension after the size 3, and bytes after the
// terminating zero chunk; the body must be the chunk data "hello" plus ", w", which is "hello, w".
const std::string chunkedAnswer =
    "HTTP/1.1 200 OK\r\nServer: t\r\nX-Folded: a\r\n b\r\nTransfer-Encoding: chunked\r\n\r\n"
    "5\r\nhello\r\n3;ext\r\n, w\r\n0\r\n\r\nignored";
// Content-Length is 5, so the trailing "XYZ" must be left out of the body.
const std::string lengthAnswer = "HTTP/1.0 201 Created\r\nContent-Length: 5\r\n\r\nhelloXYZ";

// `where` names the split being tested in any failure message.
void ExpectParsed(const CHttpResponseParser& parser, int status, const std::string& body, const std::string& where)
{
    EXPECT_TRUE(parser.IsComplete()) << where;
    EXPECT_EQ(parser.GetErrorCode(), 0) << where;
    EXPECT_EQ(parser.GetStatusCode(), status) << where;
    EXPECT_EQ(parser.GetBody(), body) << where;
}
}

TEST(HttpResponseParserTest, EverySplitOfTheBytesGivesTheSameResponse)
{
    // Each case pairs a raw answer with the status and body it must parse to.
    for (const auto& [answer, status, body] : {std::tuple{chunkedAnswer, 200, std::string("hello, w")},
                                               std::tuple{lengthAnswer, 201, std::string("hello")}}) {
        // Split runs from 0 to the full size inclusive, so one of the two feeds can be empty; an
        // empty feed must be harmless.
        for (size_t split = 0; split <= answer.size(); ++split) {
            CHttpResponseParser parser;
            // Feed returns false while no error has occurred, including on a partial response.
            EXPECT_FALSE(parser.Feed(answer.data(), split));
            EXPECT_FALSE(parser.Feed(answer.data() + split, answer.size() - split));
            ExpectParsed(parser, status, body, "split at " + std::to_string(split));
        }
        CHttpResponseParser byBytes;
        // Feeding one byte at a time is the smallest split; every call must still report no error.
        for (char c : answer) EXPECT_FALSE(byBytes.Feed(&c, 1));
        ExpectParsed(byBytes, status, body, "byte by byte");
        // Finish after a complete response reports no error.
        EXPECT_FALSE(byBytes.Finish());
    }
    CHttpResponseParser parser;
    parser.Feed(chunkedAnswer.data(), chunkedAnswer.size());
    // Header lookup ignores case, and the folded continuation is joined to the first part with a
    // single space.
    EXPECT_EQ(parser.GetHeader("x-folded"), "a b");
    // A chunked answer has no Content-Length, so the length reads as -1.
    EXPECT_EQ(parser.GetContentLength(), -1);
    // Reset makes it ready for the next response.
    parser.Reset();
    EXPECT_FALSE(parser.Feed(lengthAnswer.data(), lengthAnswer.size()));
    ExpectParsed(parser, 201, "hello", "after Reset");
    // Reset also clears the previous response's headers.
    EXPECT_EQ(parser.GetHeader("server"), "");
}

TEST(HttpResponseParserTest, BodyInMemoryIsBounded)
{
    const std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    CHttpResponseParser parser(1000);
    ASSERT_FALSE(parser.Feed(head.data(), head.size()));
    // The chunk size 190 is hexadecimal for 400 bytes, so each chunk carries 400 bytes.
    const std::string chunk = "190\r\n" + std::string(400, 'x') + "\r\n";
    EXPECT_FALSE(parser.Feed(chunk.data(), chunk.size()));
    EXPECT_FALSE(parser.Feed(chunk.data(), chunk.size()));
    // With a limit of 1000, the body reaches 400, then 800, and the third chunk would make 1200,
    // so this feed fails.
    EXPECT_TRUE(parser.Feed(chunk.data(), chunk.size()));
    EXPECT_EQ(parser.GetErrorCode(), CHttpResponseParser::BODY_TOO_LARGE);
    EXPECT_LE(parser.GetBody().size(), 1000u);
    // Finish still reports the error after the body has overflowed.
    EXPECT_TRUE(parser.Finish());
}

TEST(MimeMultiPartTest, BodyLaysOutEachPartUnderTheBoundary)
{
    // The data holds a NUL and a CRLF, so it is built with an explicit length of 4 rather than
    // from a C string.
    const char bytes[] = {'\0', 'b', '\r', '\n'};
    std::vector<CMimeMultiPart> parts{
        {CMimeMultiPart::FieldHeader("mode"), std::string("up")},
        {CMimeMultiPart::FileHeader("file", "save.dat") + "\r\nContent-Type: application/octet-stream",
         std::make_shared<CMemory>(bytes, 4)},
    };
    CMultiPartBody body(parts, "1700000000");
    EXPECT_EQ(body.GetBody(), std::string("--1700000000\r\nContent-Disposition: form-data; name=\"mode\"\r\n\r\nup\r\n"
                                          "--1700000000\r\nContent-Disposition: form-data; name=\"file\"; "
                                          "filename=\"save.dat\"\r\nContent-Type: application/octet-stream\r\n\r\n") +
                                  std::string(bytes, 4) + "\r\n--1700000000--\r\n");
    EXPECT_EQ(body.GetContentType(), "multipart/form-data; boundary=1700000000");

    // A part holding the boundary line would end the body early: the boundary moves aside.
    parts.emplace_back(CMimeMultiPart::FieldHeader("note"), std::string("--1700000000--1700000000-1"));
    CMultiPartBody moved(parts, "1700000000");
    // The note holds both "--1700000000" and "--1700000000-1", so the suffix counts on until the
    // boundary no longer appears in any part.
    EXPECT_EQ(moved.GetBoundary(), "1700000000-2");
    // The closing delimiter "--1700000000-2--\r\n" is 18 bytes and must be the last bytes of the
    // body.
    EXPECT_EQ(moved.GetBody().rfind("--1700000000-2--\r\n"), moved.GetBody().size() - 18);

    // By default the boundary is the time in seconds.
    long long before = std::time(nullptr);
    // Built with no parts and no boundary, the body takes the current time; the test allows up to
    // 2 seconds of delay.
    long long boundary = std::stoll(CMultiPartBody({}).GetBoundary());
    EXPECT_GE(boundary, before);
    EXPECT_LE(boundary, before + 2);
}
