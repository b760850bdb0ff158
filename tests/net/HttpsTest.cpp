// HTTPS against a TLS test server whose certificate is made here with the openssl command and
// trusted only through SSL_CERT_FILE: a trusted certificate works, an untrusted one or one for
// another host fails with the TLS library's reason, and redirects cross between the schemes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/net/HttpTestServer.h"

namespace {
// A self-signed certificate for `name` (and 127.0.0.1 when `withAddress`) in `folder`: the
// paths of the certificate and key files, or empty paths when openssl failed.
std::vector<std::string> MakeCertificate(const CTempFolder& folder, const std::string& name, bool withAddress)
{
    std::string cert = folder / (name + ".pem"), key = folder / (name + ".key");
    std::string names = "DNS:" + name + (withAddress ? ",IP:127.0.0.1" : "");
    std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -keyout '" +
                          key + "' -out '" + cert + "' -subj '/CN=" + name + "' -addext 'subjectAltName=" + names +
                          "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {"", ""};
    return {cert, key};
}

class HttpsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(certificate[0].empty()) << "openssl could not make the test certificate";
        ASSERT_NE(secure.Port(), 0);
        ASSERT_NE(plain.Port(), 0);
        CClientSocket::ClearHostCache();
        unsetenv("SSL_CERT_FILE");
    }
    void TearDown() override { unsetenv("SSL_CERT_FILE"); }

    std::string SecureUrl(const std::string& target, const std::string& host = "127.0.0.1") const
    {
        return "https://" + host + ":" + std::to_string(secure.Port()) + target;
    }

    CTempFolder folder;
    std::vector<std::string> certificate = MakeCertificate(folder, "localhost", true);
    std::vector<std::string> otherHost = MakeCertificate(folder, "other.example", false);
    CHttpTestServer secure{certificate};
    CHttpTestServer plain;
};
}

TEST_F(HttpsTest, TrustedCertificateForTheHostWorks)
{
    setenv("SSL_CERT_FILE", certificate[0].c_str(), 1);
    for (const char* host : {"127.0.0.1", "localhost"}) {
        auto http = Fetch(SecureUrl("/chunked?sizes=5,3", host));
        EXPECT_EQ(http->GetErrorCode(), 0) << host << ": " << http->GetErrorText();
        EXPECT_EQ(http->GetBody(), "abcdefgh") << host;
    }
    auto big = Fetch(SecureUrl("/big?n=300000"));
    EXPECT_EQ(big->GetErrorCode(), 0) << big->GetErrorText();
    EXPECT_EQ(big->GetBody().size(), 300000u);
}

TEST_F(HttpsTest, CertificatesThatDoNotVerifyFail)
{
    // Not trusted: the system store does not know the test certificate.
    auto untrusted = Fetch(SecureUrl("/text?body=x"));
    EXPECT_EQ(untrusted->GetErrorCode(), CClientSocket::TLS_VERIFY_FAILED);
    EXPECT_NE(untrusted->GetErrorText().find("self-signed"), std::string::npos) << untrusted->GetErrorText();
    EXPECT_FALSE(untrusted->IsComplete());

    // Trusted, but made out to another host: the server's certificate is checked against the
    // name or address the request used.
    setenv("SSL_CERT_FILE", otherHost[0].c_str(), 1);
    CHttpTestServer impostor{otherHost};
    ASSERT_NE(impostor.Port(), 0);
    for (const char* host : {"127.0.0.1", "localhost"}) {
        auto http = Fetch("https://" + std::string(host) + ":" + std::to_string(impostor.Port()) + "/text?body=x");
        EXPECT_EQ(http->GetErrorCode(), CClientSocket::TLS_VERIFY_FAILED) << host;
        EXPECT_NE(http->GetErrorText().find("mismatch"), std::string::npos) << http->GetErrorText();
    }

    // A server that speaks no TLS at all.
    auto notTls = Fetch("https://127.0.0.1:" + std::to_string(plain.Port()) + "/text?body=x");
    EXPECT_EQ(notTls->GetErrorCode(), CClientSocket::TLS_HANDSHAKE_FAILED) << notTls->GetErrorText();
}

TEST_F(HttpsTest, RedirectsFollowTheSchemeOfTheirLocation)
{
    setenv("SSL_CERT_FILE", certificate[0].c_str(), 1);
    std::string back = plain.Url("/text?body=back");
    std::string there = SecureUrl("/redirect?code=302&to=" + CHttpTestServer::Encode(back));
    auto http = Fetch(plain.Url("/redirect?code=307&to=" + CHttpTestServer::Encode(there)));
    EXPECT_EQ(http->GetErrorCode(), 0) << http->GetErrorText();
    EXPECT_EQ(http->GetBody(), "back");
    EXPECT_EQ(http->GetRedirectCount(), 2);
    EXPECT_FALSE(http->IsSecure());
}
