// The network tags: httpget and httppost start the engine's one HTTP request and make the script
// wait in the HTTP status while the frame step advances it; its end sets the tag's variables
// and continues where the tag's file/label/call/handler say. unison synchronises a save file
// with an online storage server.
#include <filesystem>
#include <memory>
#include <vector>

#include "base/Charset.h"
#include "base/DynamicVariables.h"
#include "files/File.h"
#include "files/FileFactory.h"
#include "files/FileSystem.h"
#include "files/NativePath.h"
#include "files/Url.h"
#include "net/HttpSocket.h"
#include "net/MimeMultiPart.h"
#include "script/core/Caret.h"
#include "script/core/SaveData.h"
#include "script/core/Unison.h"
#include "script/core/Velmora.h"
#include "script/core/VelmoraHttp.h"
#include "script/variables/VelmoraVariables.h"

namespace {
const char* const BAD_URL = "ドメインが見つからないか、不正なURLです";
const char* const BAD_PARAMETER = "不正なパラメータです。";
const char* const FORM_FILE_MISSING = "httppostタグ %sパラメータで指定されたファイルが見つかりません。";
const char* const FORM_VALUE_MISSING = "httppostタグ %sパラメータに対応する %sパラメータまたは %sパラメータがありません。";
const char* const SAVE_FILE_REFUSED = "指定されたファイルが開けません";

// The last component of an engine path ("\" or "/" separated), stepping over multi-byte
// characters so that a trail byte never counts as a separator.
std::string NameWithoutFolders(const std::string& path, int charset)
{
    size_t start = 0;
    for (size_t i = 0; i < path.size();) {
        if (path[i] == '\\' || path[i] == '/') start = i + 1;
        i += CCharset::CharLength(charset, path.data() + i, path.size() - i);
    }
    return path.substr(start);
}
}

void CVelmora::RegisterHttpTags()
{
    tags["httpget"] = &CVelmora::TagHttp;
    tags["httppost"] = &CVelmora::TagHttp;
    tags["unison"] = &CVelmora::TagUnison;
}

void CVelmora::TagHttp(CScriptBlock& block, bool)
{
    // Run again while the script already waits (from Lua, say), the wait must not become its
    // own previous status: it would then never be left.
    if (caret->status != HTTP) SetStatus(HTTP);
    SetVariable("s.http.cancel", 0);
    if (http->IsActive()) return;
    std::unique_ptr<CHttpSocket> request = CHttpSocket::ForUrl(CUrl(block.Get("url")));
    if (!request || QueueHttpRequest(block, *request))
        return FinishHttp(block, -1, CVelmoraHttp::FailureText(BAD_URL, request.get(), charset));
    http->Begin(std::move(request), block);
}

bool CVelmora::QueueHttpRequest(const CScriptBlock& block, CHttpSocket& request)
{
    CHttpSocket::CHeaders headers;
    for (int n = 0;; ++n) {
        const std::string key = "header_key" + std::to_string(n), value = "header_value" + std::to_string(n);
        if (!block.Has(key) || !block.Has(value)) break;
        headers[block.Get(key)] = block.Get(value);
    }
    if (block.Has("filename")) {
        // Downloads land inside the game folder only, like every file a script writes.
        const std::string& name = block.Get("filename");
        if (name.empty() || LeavesFolder(name)) {
            LogTagProblem(1, block, "filename", BAD_PARAMETER);
            return true;
        }
        const std::filesystem::path path = ResolveNativePath(name);
        std::error_code ignored;
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
        request.SetDownloadName(path.string());
    }
    const std::string target = CUrl(block.Get("url")).GetRequestTarget();
    if (block.GetName() != "httppost") {
        request.SetHeaders(headers);
        return request.Get(target);
    }
    std::string encoded;
    std::vector<CMimeMultiPart> parts;
    const bool withFile = CollectFormFields(block, encoded, parts);
    if (!withFile) {
        headers["Content-Type"] = "application/x-www-form-urlencoded";
        request.SetHeaders(headers);
        return request.Post(target, encoded.data(), encoded.size());
    }
    CMultiPartBody body(parts);
    headers["Content-Type"] = body.GetContentType();
    request.SetHeaders(headers);
    return request.Post(target, body.GetBody().data(), body.GetBody().size());
}

bool CVelmora::CollectFormFields(const CScriptBlock& block, std::string& encoded, std::vector<CMimeMultiPart>& parts)
{
    bool withFile = false, first = true;
    for (int n = 0;; ++n) {
        const std::string number = std::to_string(n);
        const std::string keyName = "key" + number, valueName = "value" + number, fileName = "file" + number;
        if (!block.Has(keyName)) break;
        const std::string& key = block.Get(keyName);
        if (block.Has(valueName)) {
            // Scripts give the form text already encoded as they want it sent.
            encoded += (first ? "" : "&") + key + "=" + block.Get(valueName);
            first = false;
            parts.emplace_back(CMimeMultiPart::FieldHeader(key), block.Get(valueName));
        } else if (block.Has(fileName)) {
            const std::string& path = block.Get(fileName);
            CFilePtr file = files.Create();
            std::string bytes;
            if (file->Open(path.c_str()) || file->ReadAll(bytes)) {
                Log(0, CCharset::Literal(FORM_FILE_MISSING, charset), fileName.c_str());
                continue;
            }
            parts.emplace_back(CMimeMultiPart::FileHeader(key, NameWithoutFolders(path, charset)),
                               std::make_shared<CMemory>(bytes.data(), static_cast<uint32_t>(bytes.size())));
            withFile = true;
        } else {
            Log(0, CCharset::Literal(FORM_VALUE_MISSING, charset), keyName.c_str(), valueName.c_str(), fileName.c_str());
        }
    }
    return withFile;
}

void CVelmora::FinishHttp(const CScriptBlock& tag, int code, const std::string& text)
{
    // A copy: the tag may be the one the request object keeps, and the continuation moves on.
    const CScriptBlock block = tag;
    if (block.Has("varname_code")) SetVariable(block.Get("varname_code"), code);
    if (block.Has("varname_data")) variables->SetString(block.Get("varname_data"), text);
    http->Drop();
    RunHandler(block);
}

bool CVelmora::IsHttpDone()
{
    if (!http->IsActive()) return true;
    if (GetIntVariable("s.http.cancel") != 0) {
        http->Drop();
        return true;
    }
    std::optional<CVelmoraHttp::CResult> result = http->Advance(charset);
    if (result) FinishHttp(http->GetTag(), result->code, result->text);
    return false;
}

void CVelmora::TagUnison(CScriptBlock& block, bool)
{
    const std::string& file = block.Get("file");
    // The file is a save file: its name is refused as a save tag refuses it.
    const std::string path = saveData->PathOf(file);
    std::string result;
    if (path.empty()) {
        result = CCharset::Literal(SAVE_FILE_REFUSED, charset);
    } else {
        CUnisonRequest request;
        request.path = ResolveNativePath(path);
        request.file = file;
        request.name = NameWithoutFolders(file, charset);
        request.server = block.Get("server");
        request.appname = block.Get("appname");
        request.id = block.Get("id");
        request.pass = block.Get("pass");
        request.timeLimit = unisonTimeLimit;
        result = Unison(request, charset);
    }
    // The line names the tag only: its attributes hold the password.
    if (!result.empty())
        Log(1, "%s(%d): [%s] %s", caret->file.c_str(), block.GetLine(), block.GetName().c_str(), result.c_str());
    variables->SetString("s.result", result);
}
