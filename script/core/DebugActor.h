// CDebugActor: one connection to the engine's debug server, answering the debug requests: a
// variable, every variable, the call trace, the image and glyph memory report, and Lua code
// run from a POST body; a browser asking for "/" gets the debugger's web page.
// CDebugActorFactory makes them for the server.
#pragma once

#include <string>
#include <vector>

#include "net/HttpActor.h"

class CVelmora;

class CDebugActor : public CHttpActor {
public:
    CDebugActor(int socket, std::string peerAddress, CVelmora& engine)
        : CHttpActor(socket, std::move(peerAddress)), engine(engine)
    {
    }

    // The texts of the requests (also what the tests read without a socket).
    static std::string Variable(CVelmora& engine, const std::string& name);
    static std::string AllVariables(CVelmora& engine);
    static std::string Trace(CVelmora& engine);
    static std::string MemoryReport(CVelmora& engine);
    static std::string RunLua(CVelmora& engine, const std::vector<std::string>& segments, const char* body);
    // The path without its leading "/", split at every "/".
    static std::vector<std::string> Split(const std::string& path);

protected:
    void OnGet(const std::string& path) override;
    void OnPost(const std::string& path, const char* body, size_t length) override;

private:
    CVelmora& engine;
};

class CDebugActorFactory : public CActorFactory {
public:
    explicit CDebugActorFactory(CVelmora& engine) : engine(engine) {}
    std::unique_ptr<CActor> Create(int socket, const std::string& peerAddress) override;

private:
    CVelmora& engine;
};
