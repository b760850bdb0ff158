// The engine's debugging links: the debug server started on ini.DebugServer, and in debug
// mode 2 the channel that carries the log to the debugger once per frame.
#include "base/DynamicVariables.h"
#include "net/ProcessCommunication.h"
#include "net/ServerSocket.h"
#include "script/core/DebugActor.h"
#include "script/core/Velmora.h"

namespace {
const char* const channelName = "Velmora_Debug";
const char exitMessage[] = "EXIT";
// How long the engine's end waits for the debugger to take the last log text and "EXIT".
const int finishMilliseconds = 250;
}

void CVelmora::StartDebugServer()
{
    // Every start closes the old server with all its connections.
    if (serverUpdating && !retiredServer) retiredServer = std::move(debugServer);
    debugServer.reset();
    int port = CDynamicVariables::GetInstance().GetInt("ini.DebugServer");
    if (port > 1023 && port < 49152)
        debugServer = std::make_unique<CServerSocket>(std::make_shared<CDebugActorFactory>(*this),
                                                      static_cast<uint16_t>(port));
}

void CVelmora::OpenDebugChannel()
{
    // The debugger makes the channel; one made before it ran stays unusable (and the log lost).
    if (!debugChannel) debugChannel = std::make_unique<CProcessCommunication>(channelName, 0);
}

void CVelmora::UpdateDebugging()
{
    if (debugMode == 2 && debugChannel) {
        std::string text = logBuffer.Take();
        if (!text.empty()) debugChannel->Send(text.c_str(), text.size() + 1);
        debugChannel->Update();
    }
    if (!debugServer) return;
    serverUpdating = true;
    debugServer->Update();
    serverUpdating = false;
    retiredServer.reset();
}

void CVelmora::CloseDebugChannel()
{
    if (!debugChannel) return;
    // The log of the last frame, then "EXIT", so the debugger sees the end of the game.
    if (debugMode == 2) {
        std::string text = logBuffer.Take();
        if (!text.empty()) debugChannel->Send(text.c_str(), text.size() + 1);
    }
    debugChannel->Finish(exitMessage, sizeof exitMessage, finishMilliseconds);
    debugChannel.reset();
}
