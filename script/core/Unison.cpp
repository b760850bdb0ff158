// The storage protocol of unison: an "info" request for the server's file time, then a "down"
// request or a multipart "up" request, whichever side is older. Each request is pumped with
// 1 ms pauses; the whole exchange gives up with the transfer message at its time limit, so a
// server that never answers cannot hold the engine.
#include "script/core/Unison.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "base/Charset.h"
#include "files/Url.h"
#include "net/HttpSocket.h"
#include "net/MimeMultiPart.h"
#include "script/variables/TextCodec.h"

namespace {
const char* const CONNECT_FAILED = "サーバへの接続に失敗しました";
const char* const TRANSFER_FAILED = "サーバとの通信中に問題が発生しました";
const char* const BAD_INFO = "情報取得中にサーバが不正な応答を返しました";
const char* const OPEN_FAILED = "指定されたファイルが開けません";
const char* const BAD_UPLOAD = "アップロード中にサーバが不正な応答を返しました";

using CClock = std::chrono::steady_clock;

class CExchange {
public:
    CExchange(const CUnisonRequest& request, int charset)
        : request(request), charset(charset), deadline(CClock::now() + std::chrono::milliseconds(request.timeLimit))
    {
    }

    std::string Run();

private:
    // Sends a GET (or, with parts, a multipart POST) and waits for the whole answer; "" when it
    // came, else the failure message.
    std::string Send(const std::string& url, const std::vector<CMimeMultiPart>* parts);
    std::string Wait();
    std::string Download(const std::string& query);
    std::string Upload(int64_t localTime);
    std::string Message(const char* utf8) const { return CCharset::Literal(utf8, charset); }

    const CUnisonRequest& request;
    int charset;
    CClock::time_point deadline;
    std::unique_ptr<CHttpSocket> socket;
};

// Failures on the way to a working connection; any later one is a failure of the transfer.
bool IsConnectFailure(int code)
{
    switch (code) {
    case CClientSocket::HOST_NOT_RESOLVED:
    case CClientSocket::SOCKET_FAILED:
    case CClientSocket::CONNECT_FAILED:
    case CClientSocket::CONNECTION_REFUSED:
    case CClientSocket::TLS_SETUP_FAILED:
    case CClientSocket::TLS_HANDSHAKE_FAILED:
    case CClientSocket::TLS_VERIFY_FAILED:
        return true;
    default:
        return false;
    }
}

std::vector<std::string> SplitFields(const std::string& text)
{
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == ',') fields.emplace_back();
        else fields.back() += c;
    }
    return fields;
}

int64_t LocalFileTime(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_mtime) : 0;
}

bool ReadFile(const std::string& path, std::string& bytes)
{
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return true;
    char chunk[65536];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.append(chunk, got);
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    return failed;
}

// Replaces the file only with a complete copy: written beside it, flushed to the disk, then
// renamed over it, as the save files are.
bool ReplaceFile(const std::string& path, const std::string& bytes)
{
    const std::string part = path + ".tmp";
    FILE* out = std::fopen(part.c_str(), "wb");
    if (!out) return true;
    bool failed = std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size();
    failed = std::fflush(out) != 0 || fsync(fileno(out)) != 0 || failed;
    failed = std::fclose(out) != 0 || failed;
    if (!failed && std::rename(part.c_str(), path.c_str()) == 0) return false;
    std::remove(part.c_str());
    return true;
}
}

std::string Unison(const CUnisonRequest& request, int charset)
{
    return CExchange(request, charset).Run();
}

std::string CExchange::Run()
{
    const std::string query = "&appname=" + UrlEncode(request.appname) + "&id=" + UrlEncode(request.id) +
                              "&pass=" + UrlEncode(request.pass) + "&filename=" + UrlEncode(request.name);
    std::string failure = Send(request.server + "?mode=info" + query, nullptr);
    if (!failure.empty()) return failure;
    const std::vector<std::string> fields = SplitFields(socket->GetBody());
    if (fields.size() < 2 || (fields[0] != "NG" && fields[0] != "OK")) return Message(BAD_INFO);
    if (fields[0] == "NG") return fields[1];
    const int64_t serverTime = std::strtoll(fields[1].c_str(), nullptr, 10);
    const int64_t localTime = LocalFileTime(request.path);
    if (localTime < serverTime) return Download(query);
    if (serverTime < localTime) return Upload(localTime);
    return std::string();
}

std::string CExchange::Download(const std::string& query)
{
    std::string failure = Send(request.server + "?mode=down" + query, nullptr);
    if (!failure.empty()) return failure;
    // Only the file itself may replace the save: an error page would destroy it.
    if (socket->GetStatusCode() != 200) return Message(TRANSFER_FAILED);
    return ReplaceFile(request.path, socket->GetBody()) ? Message(OPEN_FAILED) : std::string();
}

std::string CExchange::Upload(int64_t localTime)
{
    std::string bytes;
    if (ReadFile(request.path, bytes)) return Message(OPEN_FAILED);
    std::vector<CMimeMultiPart> parts;
    auto field = [&parts](const char* name, const std::string& value) {
        parts.emplace_back(CMimeMultiPart::FieldHeader(name), value);
    };
    field("mode", "up");
    field("appname", request.appname);
    field("id", request.id);
    field("pass", request.pass);
    field("filename", request.name);
    field("filetime", std::to_string(localTime));
    parts.emplace_back(CMimeMultiPart::FileHeader("file", request.file) + "\r\nContent-Type: application/octet-stream",
                       bytes);
    std::string failure = Send(request.server, &parts);
    if (!failure.empty()) return failure;
    const std::string& answer = socket->GetBody();
    if (answer == "OK") return std::string();
    if (answer.compare(0, 3, "NG,") == 0) return answer.substr(3);
    return Message(BAD_UPLOAD);
}

std::string CExchange::Send(const std::string& url, const std::vector<CMimeMultiPart>* parts)
{
    CUrl parsed(url);
    socket = CHttpSocket::ForUrl(parsed);
    if (!socket) return Message(CONNECT_FAILED);
    bool failed;
    if (parts) {
        CMultiPartBody body(*parts);
        socket->SetHeaders({{"Content-Type", body.GetContentType()}});
        failed = socket->Post(parsed.GetRequestTarget(), body.GetBody().data(), body.GetBody().size());
    } else {
        failed = socket->Get(parsed.GetRequestTarget());
    }
    return failed ? Message(CONNECT_FAILED) : Wait();
}

std::string CExchange::Wait()
{
    while (CClock::now() < deadline) {
        if (socket->IsSending()) {
            if (socket->Pump()) return Message(IsConnectFailure(socket->GetErrorCode()) ? CONNECT_FAILED : TRANSFER_FAILED);
        } else if (socket->Receive()) {
            return Message(TRANSFER_FAILED);
        } else if (socket->IsComplete()) {
            return std::string();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Message(TRANSFER_FAILED);
}
