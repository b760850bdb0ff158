// The engine log: level filter, call-depth indentation, console or debugger buffer.
#include <cstdarg>
#include <cstdio>

#include "base/Charset.h"
#include "script/core/Caret.h"
#include "script/core/Velmora.h"

void CVelmora::Log(int level, const char* format, ...)
{
    // Nothing is logged while debugMode is 0; otherwise a message whose level is above debugLevel
    // is dropped, so level 2 with debugLevel 1 is skipped.
    if (debugMode == 0 || level > debugLevel) return;
    char text[10240];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // Two spaces for each open call, so a message logged two calls deep starts with four spaces.
    std::string line(callStack.size() * 2, ' ');
    line += text;
    line += '\n';
    if (debugMode == 2) {
        logBuffer.Append(line);
        return;
    }
    // Lines are converted from CP932 unless charset is 2.
    std::string utf8 = charset == 2 ? line : CCharset::ConvertLenient(line, "CP932", "UTF-8");
    if (logOutput) logOutput(utf8);
    else {
        std::fputs(utf8.c_str(), stdout);
        std::fflush(stdout);
    }
}
