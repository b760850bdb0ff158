// Base64 encoding (RFC 4648 alphabet, "=" padding) for the var tag and request signing.
#pragma once

#include <string>
#include <string_view>

std::string Base64Encode(std::string_view bytes);
