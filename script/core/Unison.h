// unison: keeps one save file in step with an online storage server. The newer side wins: the
// server's copy is fetched when it is newer, the local one sent when that is. The exchange
// runs to its end inside the call, within a time limit.
#pragma once

#include <cstdint>
#include <string>

struct CUnisonRequest {
    std::string path;      // the local file (native path)
    std::string file;      // the name the script gave
    std::string name;      // the file's name without folders, as the server keeps it
    std::string server;    // "http://..." or "https://..."
    std::string appname, id, pass;
    uint32_t timeLimit = 30000;   // milliseconds for the whole exchange
};

// "" on success; else the failure message (game charset) or the text the server sent with NG.
std::string Unison(const CUnisonRequest& request, int charset);
