// SHA-256 (FIPS 180-4), for checking that a data file is the one the build
// installed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace nv {

class Sha256 {
public:
    Sha256();
    void update(std::string_view bytes);
    // The digest of everything given so far; the object is spent afterwards.
    std::array<std::uint8_t, 32> finish();

private:
    void block(const unsigned char* p);
    std::array<std::uint32_t, 8> state_;
    std::array<unsigned char, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0;  // bytes
};

// The digest of bytes as 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

}  // namespace nv
