// PNG encoding: signature, IHDR, one IDAT with the zlib stream, IEND; each
// chunk closed by the CRC of its type and data.
#include "platform/headless/Png.h"

#include <zlib.h>

#include <fstream>
#include <stdexcept>

namespace nv {

namespace {

// Turns 0xRRGGBB pixels into a complete PNG held in memory, and can store it on disk. encodePng
// checks the size, lays out raw rows, compresses them in one call and appends the chunks in order;
// writePng runs it before opening the path, so a size mismatch throws without truncating an old
// file. Multi-byte numbers go through putBigEndian, as PNG wants the high byte first whatever the
// host's order.
void putBigEndian(std::string& out, std::uint32_t v) {
    out += static_cast<char>((v >> 24) & 0xFF);
    out += static_cast<char>((v >> 16) & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

// The length counts the data alone, while the CRC also covers the four type letters, so both are
// joined in body first. IEND, with no data, gets length 0 and a CRC over its letters.
void putChunk(std::string& out, const char (&type)[5], const std::string& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    putBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::string encodePng(int width, int height, const std::vector<std::uint32_t>& rgb) {
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("encodePng: pixel count does not match the size");
    }
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);

    // Each row: filter type 0, then R, G, B per pixel.
    std::string raw;
    // One filter byte and three colour bytes per pixel: a 2 x 2 picture takes 2 * (1 + 6) = 14
    // bytes.
    raw.reserve(h * (1 + 3 * w));
    for (std::size_t y = 0; y < h; ++y) {
        raw += '\0';
        for (std::size_t x = 0; x < w; ++x) {
            std::uint32_t p = rgb[y * w + x];
            raw += static_cast<char>((p >> 16) & 0xFF);
            raw += static_cast<char>((p >> 8) & 0xFF);
            raw += static_cast<char>(p & 0xFF);
        }
    }
    // packedSize goes into compress2 as the room available, here zlib's worst case, and comes back
    // as the length used.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("encodePng: compression failed");
    }
    packed.resize(packedSize);

    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header += '\x08';  // bit depth
    header += '\x02';  // colour type: RGB
    header += '\0';    // compression
    header += '\0';    // filter method
    header += '\0';    // no interlace

    std::string png = "\x89PNG\r\n\x1A\n";
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
}

bool writePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint32_t>& rgb) {
    const std::string png = encodePng(width, height, rgb);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    out.close();
    // Checked after close, which flushes, so a late write error counts too.
    return !out.fail();
}

}  // namespace nv
