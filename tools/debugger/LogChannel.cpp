// Log text from the channel: messages may split a line (or a character) anywhere, so text is
// printed up to its last line break and the rest waits for the next message.
#include "tools/debugger/LogChannel.h"

#include <cstring>

#include "base/Charset.h"

std::string CLogChannel::ToUtf8(const std::string& text)
{
    std::string same;
    if (!CCharset::Convert(text, "UTF-8", "UTF-8", same)) return text;
    return CCharset::ConvertLenient(text, "CP932", "UTF-8");
}

void CLogChannel::OnRequest(std::string& message)
{
    // Each text ends with a zero byte; a piece of a longer one does not.
    std::string text;
    // The engine does not read replies: an empty one will do.
    text.swap(message);
    if (text == std::string("EXIT", 5)) {
        ended = true;
        return;
    }
    if (!text.empty() && text.back() == '\0') text.pop_back();
    pending += text.substr(0, text.find('\0'));
    size_t end = pending.rfind('\n');
    if (end == std::string::npos) return;
    std::fputs(ToUtf8(pending.substr(0, end + 1)).c_str(), out);
    std::fflush(out);
    pending.erase(0, end + 1);
}

void CLogChannel::FlushText()
{
    if (pending.empty()) return;
    std::fputs(ToUtf8(pending).c_str(), out);
    std::fputc('\n', out);
    std::fflush(out);
    pending.clear();
}
