// Byte-level text transforms of the var tag: URL encoding and decoding, and numeric character
// references turned into UTF-8.
#pragma once

#include <string>
#include <string_view>

// Bytes A-Z, a-z, 0-9, "-", ".", "_", "~" as they are; every other byte as "%XX".
std::string UrlEncode(std::string_view source);
// "+" becomes a space and "%XX" the byte with that hexadecimal value. A "%" not followed by two
// hexadecimal digits is kept as it is.
std::string UrlDecode(std::string_view source);
// Every "&#" with a decimal number, or "&#x"/"&#X" with a hexadecimal one, becomes that 16-bit
// code in UTF-8, and the one byte after the number (the ";") is dropped. Surrogate codes
// become U+FFFD; code 0 gives nothing. Other bytes are copied.
std::string CharacterReferencesToUtf8(std::string_view source);
// `code` (below 0x10000) in UTF-8.
void AppendUtf8(std::string& out, unsigned code);
