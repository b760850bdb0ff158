// The list splitting rule shared by the var tag's explode and the tag tag: items separated by
// a delimiter string, with escape characters that make the next byte literal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits `text` at every occurrence of `delimiter`. An escape character is dropped and the byte
// after it kept unexamined; a multi-byte character of `charsetMode` (CCharset::MODE) is kept
// whole, so its trail byte never matches a delimiter. The result has at least one item: an
// empty text gives one empty item, a trailing delimiter an empty last item. An empty delimiter
// matches nowhere.
std::vector<std::string> SplitList(std::string_view text, std::string_view delimiter, std::string_view escapes,
    int charsetMode);
