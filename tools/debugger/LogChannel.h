// CLogChannel: the debugger's end of the debug channel. It makes the channel, answers every
// message and prints the log text as whole lines in UTF-8 until the engine says "EXIT".
#pragma once

#include <cstdio>
#include <string>

#include "net/ProcessCommunication.h"

class CLogChannel : public CProcessCommunication {
public:
    CLogChannel(const std::string& name, uint32_t size, std::FILE* out)
        : CProcessCommunication(name, size), out(out)
    {
    }
    bool IsEnded() const { return ended; }
    // Prints what is left of an unfinished line.
    void FlushText();

    // Game text to UTF-8: kept when it already is, else read as Shift_JIS.
    static std::string ToUtf8(const std::string& text);

protected:
    void OnRequest(std::string& message) override;

private:
    std::FILE* out;
    std::string pending;
    bool ended = false;
};
