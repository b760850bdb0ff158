// The TLS client session: OpenSSL with the default verification paths, SNI for host names, host
// name or IP address checks, and failures turned into the socket's error codes with the
// library's reason text. Built as the TLS module, the only code that links OpenSSL; the engine
// reaches it through ITlsSession alone.
#include "net/ITlsSession.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cerrno>
#include <new>

#include "net/ClientSocket.h"

namespace {
class COpenSslSession : public ITlsSession {
public:
    COpenSslSession() = default;
    ~COpenSslSession() override;
    COpenSslSession(const COpenSslSession&) = delete;
    COpenSslSession& operator=(const COpenSslSession&) = delete;

    STEP Start(int socket, const std::string& host) override;
    STEP Handshake() override;
    STEP Write(const char* data, size_t size, size_t& sent) override;
    STEP Read(char* data, size_t size, size_t& got) override;

    int GetErrorCode() const override { return errorCode; }
    int GetSystemError() const override { return systemError; }
    const std::string& GetErrorText() const override { return errorText; }

private:
    STEP Fail(int code, int error, const std::string& text);
    STEP Check(int result, int code);

    SSL_CTX* context = nullptr;
    SSL* session = nullptr;
    int errorCode = 0;
    int systemError = 0;
    std::string errorText;
};

// The library's queued error texts, oldest first; the queue is left empty.
std::string TakeLibraryErrors()
{
    std::string text;
    while (unsigned long error = ERR_get_error()) {
        char line[256];
        ERR_error_string_n(error, line, sizeof line);
        if (!text.empty()) text += "; ";
        text += line;
    }
    return text;
}

bool IsAddress(const std::string& host)
{
    unsigned char buffer[16];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

COpenSslSession::~COpenSslSession()
{
    if (session) SSL_free(session);
    if (context) SSL_CTX_free(context);
}

ITlsSession::STEP COpenSslSession::Fail(int code, int error, const std::string& text)
{
    errorCode = code;
    systemError = error;
    errorText = text;
    return FAILED;
}

ITlsSession::STEP COpenSslSession::Start(int socket, const std::string& host)
{
    ERR_clear_error();
    // A context per session: the trusted certificates are read as the environment says now.
    context = SSL_CTX_new(TLS_client_method());
    if (!context) return Fail(CClientSocket::TLS_SETUP_FAILED, 0, TakeLibraryErrors());
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    if (SSL_CTX_set_default_verify_paths(context) != 1)
        return Fail(CClientSocket::TLS_SETUP_FAILED, 0, TakeLibraryErrors());
    session = SSL_new(context);
    if (!session) return Fail(CClientSocket::TLS_SETUP_FAILED, 0, TakeLibraryErrors());
    SSL_set_mode(session, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    bool address = IsAddress(host);
    bool named = address ? X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(session), host.c_str()) == 1
                         : SSL_set1_host(session, host.c_str()) == 1 &&
                               SSL_set_tlsext_host_name(session, host.c_str()) == 1;
    if (!named || SSL_set_fd(session, socket) != 1)
        return Fail(CClientSocket::TLS_SETUP_FAILED, 0, TakeLibraryErrors());
    SSL_set_connect_state(session);
    return DONE;
}

// Maps one library call's result: success, a wait for the socket, or a failure with `code`.
ITlsSession::STEP COpenSslSession::Check(int result, int code)
{
    if (result > 0) return DONE;
    int error = SSL_get_error(session, result);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return WAIT;
    int saved = errno;
    std::string text = TakeLibraryErrors();
    if (error == SSL_ERROR_SYSCALL && text.empty())
        text = saved ? std::string("system error ") + std::to_string(saved) : "unexpected end of connection";
    return Fail(code, error == SSL_ERROR_SYSCALL ? saved : error, text);
}

ITlsSession::STEP COpenSslSession::Handshake()
{
    ERR_clear_error();
    STEP step = Check(SSL_do_handshake(session), CClientSocket::TLS_HANDSHAKE_FAILED);
    if (step != FAILED) return step;
    // A certificate that did not verify is told apart, with the check's own reason.
    long verify = SSL_get_verify_result(session);
    if (verify != X509_V_OK)
        return Fail(CClientSocket::TLS_VERIFY_FAILED, static_cast<int>(verify),
                    X509_verify_cert_error_string(verify) + (errorText.empty() ? "" : "; " + errorText));
    return FAILED;
}

ITlsSession::STEP COpenSslSession::Write(const char* data, size_t size, size_t& sent)
{
    sent = 0;
    ERR_clear_error();
    STEP step = Check(SSL_write_ex(session, data, size, &sent) == 1 ? 1 : -1, CClientSocket::TLS_IO_FAILED);
    return step;
}

ITlsSession::STEP COpenSslSession::Read(char* data, size_t size, size_t& got)
{
    got = 0;
    ERR_clear_error();
    errno = 0;
    if (SSL_read_ex(session, data, size, &got) == 1) return DONE;
    int error = SSL_get_error(session, 0);
    // An orderly close of the session, or a peer that closed the connection without one (many
    // servers do; the body's framing tells whether anything is missing).
    if (error == SSL_ERROR_ZERO_RETURN) return DONE;
    if (error == SSL_ERROR_SYSCALL && ERR_peek_error() == 0 && errno == 0) return DONE;
    if (error == SSL_ERROR_SSL && ERR_GET_REASON(ERR_peek_error()) == SSL_R_UNEXPECTED_EOF_WHILE_READING) {
        ERR_clear_error();
        return DONE;
    }
    return Check(0, CClientSocket::TLS_IO_FAILED);
}
}

// The module's one exported symbol (its name is VELMORA_TLS_ENTRY).
extern "C" __attribute__((visibility("default"))) ITlsSession* VelmoraCreateTlsSession1()
{
    return new (std::nothrow) COpenSslSession();
}
