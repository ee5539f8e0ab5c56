// PNG encoding: signature, IHDR, PLTE for a palette image, one IDAT with the
// zlib stream, IEND; each chunk closed by the CRC of its type and data.
#include "image/Png.h"

#include <zlib.h>

#include <stdexcept>


namespace nv {

namespace {

// Builds a whole PNG in memory as a string. The encoder first tries to index the picture's
// colours; up to 256 of them give a palette image at the smallest depth that fits, more give 8-bit
// RGB. The rows are then packed, compressed with zlib in one call and wrapped in chunks, whose
// lengths and checksums, like the image size, are written high byte first. Nothing is kept between
// calls, and bad sizes or a failed compression end in an exception.
void putBigEndian(std::string& out, std::uint32_t v) {
    out += static_cast<char>((v >> 24) & 0xFF);
    out += static_cast<char>((v >> 16) & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

// The length counts the data alone, while the CRC also covers the four type letters, so body marks
// the position after the length. It is an offset rather than a pointer because appending can move
// the string's buffer.
void putChunk(std::string& out, const char (&type)[5], const std::string& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t body = out.size();
    out.append(type, 4);
    out += data;
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(out.data() + body),
                static_cast<uInt>(out.size() - body));
    putBigEndian(out, static_cast<std::uint32_t>(crc));
}

// The picture's colours in order of first appearance, and each pixel's index
// among them; false when there are more than 256.
bool paletteOf(const std::vector<std::uint32_t>& rgb, std::vector<std::uint32_t>& palette,
               std::vector<std::uint8_t>& indices) {
    palette.clear();
    indices.resize(rgb.size());
    std::uint32_t lastColour = 0;
    std::uint8_t lastIndex = 0;
    // Runs of one colour skip the palette search. The flag is needed because black equals the
    // initial lastColour and would otherwise never enter the palette.
    bool haveLast = false;
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        // The top byte is dropped, so pixels that differ only there share one entry.
        const std::uint32_t colour = rgb[i] & 0xFFFFFFu;
        if (!haveLast || colour != lastColour) {
            std::size_t k = 0;
            while (k < palette.size() && palette[k] != colour) ++k;
            if (k == palette.size()) {
                // The 257th colour stops the scan with both outputs half filled; the caller then
                // uses neither. It also keeps k within a byte.
                if (palette.size() == 256) return false;
                palette.push_back(colour);
            }
            lastColour = colour;
            lastIndex = static_cast<std::uint8_t>(k);
            haveLast = true;
        }
        indices[i] = lastIndex;
    }
    return true;
}

// Picks the smallest palette depth that holds every index: 5 colours need 4 bits, 17 need 8.
int bitDepthFor(std::size_t colours) {
    if (colours <= 2) return 1;
    if (colours <= 4) return 2;
    if (colours <= 16) return 4;
    return 8;
}

}  // namespace

std::string encodePng(int width, int height, const std::vector<std::uint32_t>& rgb) {
    // The sign test comes before the casts, where a negative size would turn into a huge one. Past
    // this point there is at least one pixel, so a palette is never empty.
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("encodePng: pixel count does not match the size");
    }
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);

    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> indices;
    const bool indexed = paletteOf(rgb, palette, indices);
    const int depth = indexed ? bitDepthFor(palette.size()) : 8;

    // Each row: filter type 0, then the pixels (indices packed from the high
    // bits of each byte, or R, G, B).
    std::string raw;
    if (indexed) {
        const auto bits = static_cast<std::size_t>(depth);
        // Rounds up to whole bytes, as each row starts on a new byte: 10 pixels of 1 bit take 2
        // bytes.
        const std::size_t rowBytes = (w * bits + 7) / 8;
        // The zero fill supplies each row's filter byte and the unused bits at its end, and lets
        // the loop below OR pixels in.
        raw.assign(h * (1 + rowBytes), '\0');
        for (std::size_t y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<unsigned char*>(raw.data() + y * (1 + rowBytes) + 1);
            for (std::size_t x = 0; x < w; ++x) {
                const std::size_t bit = x * bits;
                // At 2 bits, pixel 1 starts at bit 2 and is shifted by 4, pixel 3 by 0. Depths of
                // 1, 2, 4 and 8 divide a byte, so no pixel straddles two.
                const auto shift = static_cast<unsigned>(8 - bits - bit % 8);
                row[bit / 8] = static_cast<unsigned char>(row[bit / 8] | (indices[y * w + x] << shift));
            }
        }
    } else {
        raw.reserve(h * (1 + 3 * w));
        for (std::size_t y = 0; y < h; ++y) {
            raw += '\0';
            for (std::size_t x = 0; x < w; ++x) {
                const std::uint32_t p = rgb[y * w + x];
                raw += static_cast<char>((p >> 16) & 0xFF);
                raw += static_cast<char>((p >> 8) & 0xFF);
                raw += static_cast<char>(p & 0xFF);
            }
        }
    }
    // packedSize goes in as the buffer's capacity and comes back as the length written, hence the
    // resize after the call.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        throw std::runtime_error("encodePng: compression failed");
    }
    packed.resize(packedSize);

    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header += static_cast<char>(depth);       // bit depth
    header += indexed ? '\x03' : '\x02';       // colour type: palette or RGB
    header += '\0';                            // compression
    header += '\0';                            // filter method
    header += '\0';                            // no interlace

    std::string png = "\x89PNG\r\n\x1A\n";
    putChunk(png, "IHDR", header);
    // The palette has to stand before the image data, in the order the indices were handed out.
    if (indexed) {
        std::string entries;
        for (std::uint32_t colour : palette) {
            entries += static_cast<char>((colour >> 16) & 0xFF);
            entries += static_cast<char>((colour >> 8) & 0xFF);
            entries += static_cast<char>(colour & 0xFF);
        }
        putChunk(png, "PLTE", entries);
    }
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace nv
