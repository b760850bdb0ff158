// The small codecs under the var forms: Base64, SHA-1 and HMAC-SHA1, URL coding, character
// references, and the list splitting rule.
#include <gtest/gtest.h>

#include "script/variables/Base64.h"
#include "script/variables/ListSplit.h"
#include "script/variables/Sha1.h"
#include "script/variables/TextCodec.h"

namespace {
// Writes two lowercase digits per byte, high nibble first.
std::string Hex(const CSha1Digest& digest)
{
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : digest) out += {HEX[b >> 4], HEX[b & 15]};
    return out;
}
}

TEST(CodecTest, Base64Padding)
{
    // One input byte gives two characters plus "==", two bytes give three plus "=", and three
    // bytes give four with no padding. Empty input gives empty output.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Base64Encode(in), out) << in;
    // The explicit length keeps the trailing NUL byte, which a plain C string would cut off.
    EXPECT_EQ(Base64Encode(std::string("\xff\xfe\x00", 3)), "//4A");
}

TEST(CodecTest, Sha1AcrossBlockBoundaries)
{
    EXPECT_EQ(Hex(Sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // 56 bytes plus the 1-byte marker and the 8-byte length make 65 bytes, which is more than one
    // 64-byte block. The padding therefore has to spill into a second block.
    EXPECT_EQ(Hex(Sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
        "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    EXPECT_EQ(Hex(Sha1(std::string(1000000, 'a'))), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST(CodecTest, HmacSha1KeysOfEverySize)
{
    // This 20-byte key is shorter than the 64-byte block. The raw 20-byte digest is viewed as text
    // so that it can be Base64 encoded.
    EXPECT_EQ(Base64Encode(std::string_view(reinterpret_cast<const char*>(
        HmacSha1(std::string(20, '\x0b'), "Hi There").data()), 20)), "thcxhlUFcmTii8C2+zeMjvFGvgA=");
    // This 80-byte key exceeds the 64-byte block, so HMAC hashes the key first.
    EXPECT_EQ(Hex(HmacSha1(std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First")),
        "aa4ae5e15272d00e95705637ce8a3b55ed402112");
}

TEST(CodecTest, UrlDecodeKeepsIncompleteEscapes)
{
    const std::pair<const char*, std::string> cases[] = {
        {"%41%62", "Ab"}, {"100%", "100%"}, {"%4", "%4"}, {"%g1", "%g1"}, {"a+b", "a b"}, {"%00", std::string(1, '\0')},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(UrlDecode(in), out) << in;
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    // The loop covers all 256 byte values, so each one must survive encoding and then decoding.
    EXPECT_EQ(UrlDecode(UrlEncode(every)), every);
}

TEST(CodecTest, CharacterReferences)
{
    const std::pair<const char*, const char*> cases[] = {
        {"&#65;", "A"}, {"&#65", "A"}, {"&#65x", "A"}, {"&#X3042;", "\xe3\x81\x82"}, {"&#169;", "\xc2\xa9"},
        {"&#;", "&#;"}, {"&#x;", "&#x;"}, {"&#xZ", "&#xZ"}, {"&amp;", "&amp;"}, {"&#55357;", "\xef\xbf\xbd"},
        {"&#65601;", "A"}, {"&#0;b", "b"}, {"a&", "a&"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(CharacterReferencesToUtf8(in), out) << in;
}

TEST(CodecTest, SplitListEscapesAndDelimiters)
{
    using Items = std::vector<std::string>;
    EXPECT_EQ(SplitList("print,data,abc", ",", "\\", 0), (Items{"print", "data", "abc"}));
    // A trailing escape with nothing after it is dropped.
    EXPECT_EQ(SplitList("a\\", ",", "\\", 0), (Items{"a"}));
    EXPECT_EQ(SplitList(",", ",", "\\", 0), (Items{"", ""}));
    // Each character of the third argument works as an escape, so "#," keeps the comma inside the
    // item.
    EXPECT_EQ(SplitList("a#,b,c", ",", "#!", 0), (Items{"a,b", "c"}));
}
