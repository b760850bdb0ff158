// SHA-1 (FIPS 180-4) and HMAC-SHA1 (RFC 2104), for signing web requests from scripts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

using CSha1Digest = std::array<uint8_t, 20>;

CSha1Digest Sha1(std::string_view message);
CSha1Digest HmacSha1(std::string_view key, std::string_view message);
