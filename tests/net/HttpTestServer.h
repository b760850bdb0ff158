// The HTTP client tests' server (http_test_server.py, run by python3 on a free loopback port,
// optionally over TLS) and the request loop that drives a CHttpSocket as the frame step does.
#pragma once

#include <poll.h>

#include <cctype>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "files/Url.h"
#include "net/HttpSocket.h"
#include "tests/net/BackgroundRun.h"
#include "tests/support/TempFolder.h"

class CHttpTestServer {
public:
    // `tls`: certificate and key files for a TLS server.
    explicit CHttpTestServer(const std::vector<std::string>& tls = {})
    {
        std::vector<std::string> arguments{VELMORA_SOURCE_DIR "/tests/net/http_test_server.py", "--lifetime", "60"};
        if (!tls.empty()) arguments.insert(arguments.end(), {"--tls", tls[0], tls[1]});
        run = std::make_unique<CBackgroundRun>("/usr/bin/python3", arguments, folder.Path(), "server");
        if (run->WaitForText("\n", false, 20)) port = std::stoi(run->Out());
    }

    int Port() const { return port; }
    std::string Url(const std::string& target, const std::string& host = "127.0.0.1") const
    {
        return "http://" + host + ":" + std::to_string(port) + target;
    }
    // The server's answer to /raw: exactly these bytes, then the connection closes.
    static std::string Raw(const std::string& bytes)
    {
        static const char digits[] = "0123456789abcdef";
        std::string target = "/raw?hex=";
        for (unsigned char c : bytes) {
            target += digits[c >> 4];
            target += digits[c & 15];
        }
        return target;
    }

    // A query value with every byte but letters and digits percent-encoded.
    static std::string Encode(const std::string& value)
    {
        static const char digits[] = "0123456789ABCDEF";
        std::string encoded;
        for (unsigned char c : value) {
            if (std::isalnum(c)) {
                encoded += static_cast<char>(c);
            } else {
                encoded += '%';
                encoded += digits[c >> 4];
                encoded += digits[c & 15];
            }
        }
        return encoded;
    }

private:
    CTempFolder folder;
    std::unique_ptr<CBackgroundRun> run;
    int port = 0;
};

// Drives a queued request to its end: Pump while sending, else Receive, with a 1 ms poll between
// rounds. True when the request failed (or did not end within `seconds`).
inline bool RunRequest(CHttpSocket& http, int seconds = 10)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!http.IsComplete()) {
        if (http.IsSending() ? http.Pump() : http.Receive()) return true;
        if (std::chrono::steady_clock::now() > end) return true;
        poll(nullptr, 0, 1);
    }
    return false;
}

// A GET of `url` run to its end; the socket tells the outcome.
inline std::unique_ptr<CHttpSocket> Fetch(const std::string& url, const std::string& downloadName = {})
{
    std::unique_ptr<CHttpSocket> http = CHttpSocket::ForUrl(url);
    if (!http) return http;
    if (!downloadName.empty()) http->SetDownloadName(downloadName);
    if (!http->Get(CUrl(url).GetRequestTarget())) RunRequest(*http);
    return http;
}
