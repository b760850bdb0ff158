// One request to the engine's debug server on this machine, with a time limit: the answer's
// status code and body.
#pragma once

#include <string>

struct CDebugAnswer {
    int status = 0;   // 0: no answer (connection failed, timed out or garbled)
    std::string body;
    std::string error;
};

// `method` "GET" or "POST"; `body` is sent for POST.
CDebugAnswer QueryDebugServer(int port, const std::string& method, const std::string& path, const std::string& body,
                              int timeoutSeconds = 10);
