// List splitting with escapes and multi-byte characters kept whole.
#include "script/variables/ListSplit.h"

#include "base/Charset.h"

std::vector<std::string> SplitList(std::string_view text, std::string_view delimiter, std::string_view escapes,
    int charsetMode)
{
    std::vector<std::string> items(1);
    size_t i = 0;
    while (i < text.size()) {
        if (escapes.find(text[i]) != std::string_view::npos) {
            // An escape at the very end of the text is dropped with nothing kept. With escape "\"
            // and delimiter ",", the text "a\,b,c" gives "a,b" and "c".
            if (++i < text.size()) items.back() += text[i++];
            continue;
        }
        // The delimiter is tested only at the start of each character, before that character is
        // copied; "a,,b" gives "a", "" and "b".
        if (!delimiter.empty() && text.compare(i, delimiter.size(), delimiter) == 0) {
            items.emplace_back();
            i += delimiter.size();
            continue;
        }
        size_t length = CCharset::CharLength(charsetMode, text.data() + i, text.size() - i);
        items.back().append(text.data() + i, length);
        i += length;
    }
    return items;
}
