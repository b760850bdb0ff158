// Bounded log text for the debugger: oldest lines dropped first, one marker line in their place.
#include "script/core/LogBuffer.h"

void CLogBuffer::Append(const std::string& line)
{
    text += line;
    if (text.size() <= capacity) return;
    // Down to half the capacity at once, at a line start, so that a stream of lines moves the
    // buffer rarely instead of once per line.
    const size_t cut = text.size() - capacity / 2;
    const size_t lineEnd = text.find('\n', cut - 1);
    const size_t drop = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
    text.erase(0, drop);
    dropped += drop;
}

std::string CLogBuffer::Marker() const
{
    if (dropped == 0) return std::string();
    return "(" + std::to_string(dropped) + " bytes of older log dropped)\n";
}

std::string CLogBuffer::Take()
{
    std::string taken = GetText();
    text.clear();
    dropped = 0;
    return taken;
}
