// The debug server's answers, read from the engine core: variables, the script position and
// call stack, surfaces and glyph pages, and Lua run through the script host.
#include "script/core/DebugActor.h"

#include "base/Charset.h"
#include "display/Stage.h"
#include "graphics/Surface.h"
#include "graphics/image/SurfaceManager.h"
#include "net/DebugPage.h"
#include "script/core/IScriptHost.h"
#include "script/core/Velmora.h"
#include "script/variables/VelmoraVariables.h"
#include "text/FontRenderer.h"

namespace {
// "name,bytes," for each surface, then the sum and a line break.
std::string SurfaceLine(const CSurfaceManager::CSurfaces& surfaces)
{
    std::string line;
    long long sum = 0;
    for (const auto& [name, surface] : surfaces) {
        int bytes = surface ? surface->GetMemorySize() : 0;
        sum += bytes;
        line += name + "," + std::to_string(bytes) + ",";
    }
    return line + std::to_string(sum) + "\n";
}

// Backslashes doubled, line feeds as \n; the second byte of a two-byte character stays as it is.
std::string Escape(const std::string& text, int charset)
{
    std::string out;
    for (size_t at = 0; at < text.size();) {
        size_t length = CCharset::CharLength(charset, text.data() + at, text.size() - at);
        if (length > 1) out.append(text, at, length);
        else if (text[at] == '\\') out += "\\\\";
        else if (text[at] == '\n') out += "\\n";
        else out += text[at];
        at += length;
    }
    return out;
}
}

std::vector<std::string> CDebugActor::Split(const std::string& path)
{
    std::vector<std::string> segments;
    std::string rest = path.empty() ? path : path.substr(1);
    size_t at = 0;
    for (size_t slash; (slash = rest.find('/', at)) != std::string::npos; at = slash + 1)
        segments.push_back(rest.substr(at, slash - at));
    segments.push_back(rest.substr(at));
    return segments;
}

std::string CDebugActor::Variable(CVelmora& engine, const std::string& name)
{
    const CVariant* value = engine.GetVariables().Find(name);
    return value ? value->ToString() : "undefined";
}

std::string CDebugActor::AllVariables(CVelmora& engine)
{
    std::string text = "{";
    bool first = true;
    for (const auto& [name, value] : engine.GetVariables().GetAll()) {
        if (!first) text += ",";
        first = false;
        text += "\n\t\"" + name + "\": \"" + Escape(value.ToString(), engine.GetCharset()) + "\"";
    }
    return text + "\n}\n";
}

std::string CDebugActor::Trace(CVelmora& engine)
{
    std::vector<CVelmora::CScriptPosition> stack = engine.GetScriptStack();
    std::string text;
    // The current position first, then the calls from the most recent to the oldest. A position
    // past its script's last block has no line: 0 stands there.
    for (auto entry = stack.rbegin(); entry != stack.rend(); ++entry) {
        const CScriptBlock* block = entry->file.empty() ? nullptr : engine.FindBlock(entry->file, entry->index);
        text += entry->file + "(" + std::to_string(block ? block->GetLine() : 0) + "): \n";
    }
    return text;
}

std::string CDebugActor::MemoryReport(CVelmora& engine)
{
    CStage* stage = engine.GetStage();
    std::string text;
    if (stage && stage->GetSurfaceManager()) {
        text += SurfaceLine(stage->GetSurfaceManager()->GetActive());
        text += SurfaceLine(stage->GetSurfaceManager()->GetCache());
    } else {
        text += "0\n0\n";
    }
    return text + std::to_string(CFontRenderer::GetFontTextureBytes()) + "\n";
}

std::string CDebugActor::RunLua(CVelmora& engine, const std::vector<std::string>& segments, const char* body)
{
    if (!body) return "Invalid POST body.";
    IScriptHost* host = engine.GetScriptHost();
    if (!host) return "Lua is not available.";
    // Without a function name the code only runs.
    if (host->RunString(body) || (segments.size() > 1 && !segments[1].empty() && host->CallFunction(segments[1], {})))
        return host->GetLastError();
    return "";
}

void CDebugActor::OnGet(const std::string& path)
{
    std::vector<std::string> segments = Split(path);
    const std::string& first = segments[0];
    std::string text;
    auto accept = GetHeaders().find("accept");
    if (path == "/" && accept != GetHeaders().end() && accept->second.find("text/html") != std::string::npos)
        text = debugPage;   // a browser opening the server
    else if (first == "var")
        text = Variable(engine, segments.size() > 1 ? segments[1] : "");
    else if (first == "trace")
        text = Trace(engine);
    else if (first == "memory_layer")
        text = MemoryReport(engine);
    else
        text = AllVariables(engine);
    Respond("200", text, false);
}

void CDebugActor::OnPost(const std::string& path, const char* body, size_t)
{
    std::vector<std::string> segments = Split(path);
    Respond("200", segments[0] == "lua" ? RunLua(engine, segments, body) : std::string(), false);
}

std::unique_ptr<CActor> CDebugActorFactory::Create(int socket, const std::string& peerAddress)
{
    return std::make_unique<CDebugActor>(socket, peerAddress, engine);
}
