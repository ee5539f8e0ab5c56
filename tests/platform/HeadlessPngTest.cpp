// The snapshot PNG encoder: signature, chunk layout and CRCs, and pixel rows
// that come back exactly when the image data is inflated.
#include "platform/headless/Png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/Snapshot.h"

namespace nv {
namespace {

// Reads a big-endian 32-bit number, the form PNG uses for lengths and CRCs: bytes 00 00 00 0D give
// 13. The step through unsigned char is needed where char is signed, or a byte such as FF would
// spread ones over the higher bits. Four bytes must be left at the position.
std::uint32_t be32(const std::string& s, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

struct Chunk {
    std::string type;
    std::string data;
};

// Splits a PNG into its chunks, checking each CRC on the way.
std::vector<Chunk> chunks(const std::string& png) {
    std::vector<Chunk> out;
    // Skips the eight signature bytes, which belong to no chunk.
    std::size_t at = 8;
    // Twelve bytes are the least a chunk can take: length, type and CRC at four each, with no
    // data.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = be32(png, at);
        Chunk c{png.substr(at + 4, 4), png.substr(at + 8, length)};
        // The CRC covers the type and the data but not the length field.
        const std::string body = png.substr(at + 4, 4 + length);
        // The inner call with a null buffer gives zlib's starting value for the sum.
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(body.data()),
                                static_cast<uInt>(body.size()));
        EXPECT_EQ(be32(png, at + 8 + length), static_cast<std::uint32_t>(crc)) << c.type;
        out.push_back(std::move(c));
        // An IHDR with 13 data bytes, for example, moves the position from 8 to 33.
        at += 12 + length;
    }
    // Catches stray bytes after the last chunk and a length that runs past the end.
    EXPECT_EQ(at, png.size());
    return out;
}

std::string inflated(const std::string& packed, std::size_t expectedSize) {
    // The 16 spare bytes let data that is slightly too long inflate fully, so the caller sees a
    // wrong size and not just a zlib error.
    std::string raw(expectedSize + 16, '\0');
    // Goes in as the room available and comes back as the number of bytes produced.
    uLongf size = static_cast<uLongf>(raw.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                         reinterpret_cast<const Bytef*>(packed.data()),
                         static_cast<uLong>(packed.size())),
              Z_OK);
    raw.resize(size);
    return raw;
}

TEST(HeadlessPngTest, RoundTripsEveryPixelInItsRow) {
    // 3 x 2 pixels, each channel different so a swap of R and B, of two
    // pixels or of the rows shows.
    const std::vector<std::uint32_t> rgb = {0x102030, 0xFF0001, 0x00FF7F,
                                            0xABCDEF, 0x000000, 0xFFFFFF};
    const std::string png = encodePng(3, 2, rgb);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));

    const std::vector<Chunk> parts = chunks(png);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].type, "IHDR");
    EXPECT_EQ(parts[1].type, "IDAT");
    EXPECT_EQ(parts[2].type, "IEND");
    EXPECT_TRUE(parts[2].data.empty());

    const std::string& ihdr = parts[0].data;
    ASSERT_EQ(ihdr.size(), 13u);
    EXPECT_EQ(be32(ihdr, 0), 3u);  // width
    EXPECT_EQ(be32(ihdr, 4), 2u);  // height
    // Eight bits per channel, colour type 2 (RGB), then zeros for compression, filter method and
    // no interlacing. The explicit length keeps the zero bytes in the string.
    EXPECT_EQ(ihdr.substr(8), std::string("\x08\x02\x00\x00\x00", 5));

    // Each row is a filter byte of 0 and then three bytes per pixel, red first, so 1 + 3 * 3 = 10
    // bytes. 0x102030 becomes 10 20 30.
    const std::string expectedRows = std::string("\0\x10\x20\x30\xFF\x00\x01\x00\xFF\x7F", 10) +
                                     std::string("\0\xAB\xCD\xEF\0\0\0\xFF\xFF\xFF", 10);
    EXPECT_EQ(inflated(parts[1].data, expectedRows.size()), expectedRows);
}

TEST(HeadlessPngTest, WholeScreenRoundTripsAndWritesTheSameBytes) {
    std::vector<std::uint32_t> rgb(640 * 200);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        // The odd multiplier gives each of the 128000 pixels a different value even after the cut
        // to 24 bits, so a pixel taken from the wrong place cannot match.
        rgb[i] = static_cast<std::uint32_t>((i * 2654435761u) & 0xFFFFFF);
    }
    const std::string png = encodePng(640, 200, rgb);
    const std::vector<Chunk> parts = chunks(png);
    ASSERT_EQ(parts.size(), 3u);
    // A row takes 1 + 640 * 3 = 1921 bytes, and the whole picture 384200.
    const std::string raw = inflated(parts[1].data, 200 * (1 + 640 * 3));
    ASSERT_EQ(raw.size(), 200u * (1 + 640 * 3));
    for (std::size_t y : {0u, 1u, 117u, 199u}) {
        SCOPED_TRACE(y);
        const std::size_t row = y * (1 + 640 * 3);
        EXPECT_EQ(raw[row], '\0');
        for (std::size_t x : {0u, 1u, 320u, 639u}) {
            const std::uint32_t p = rgb[y * 640 + x];
            // Pixel 320 of row 1, for example, starts at 1921 + 1 + 960 = 2882.
            const std::size_t at = row + 1 + 3 * x;
            EXPECT_EQ(static_cast<unsigned char>(raw[at]), (p >> 16) & 0xFF);
            EXPECT_EQ(static_cast<unsigned char>(raw[at + 1]), (p >> 8) & 0xFF);
            EXPECT_EQ(static_cast<unsigned char>(raw[at + 2]), p & 0xFF);
        }
    }

    const auto file =
        std::filesystem::temp_directory_path() / ("nv-png-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(writePng(file, 640, 200, rgb));
    std::ifstream in(file, std::ios::binary);
    std::ostringstream written;
    written << in.rdbuf();
    std::filesystem::remove(file);
    // The file must hold the same bytes that encodePng returns for this picture.
    EXPECT_EQ(written.str(), png);
}

TEST(HeadlessPngTest, RefusesAPixelCountThatDoesNotMatch) {
    // Five pixels are given for a 3 x 2 picture that needs six.
    EXPECT_THROW(encodePng(3, 2, std::vector<std::uint32_t>(5)), std::invalid_argument);
    // No pixels would match 0 * 2, so here it is the zero width itself that is refused.
    EXPECT_THROW(encodePng(0, 2, {}), std::invalid_argument);
}

TEST(HeadlessObjectsCsvTest, QuotesNamesThatNeedIt) {
    const std::string csv = objectsCsv({{1, "LUNA", 0.5, -0.25, 0, -5, 0},
                                        {8, "AALPCMA", 1.767793, -0.291751, -146, 4711, 302},
                                        {9, "X,Y", 0, 0, 0, 0, 0},
                                        {10, "SAY \"HI\"", 0, 0, 0, 0, 0}});
    // A comma or a quote in a name puts the name in quotes, with inner quotes doubled: SAY "HI"
    // becomes "SAY ""HI""". Other names stay bare, and whole numbers are written without a point.
    EXPECT_EQ(csv,
              "index,name,ra,dec,magnitudeHundredths,chartX,chartY\n"
              "1,LUNA,0.5,-0.25,0,-5,0\n"
              "8,AALPCMA,1.767793,-0.291751,-146,4711,302\n"
              "9,\"X,Y\",0,0,0,0,0\n"
              "10,\"SAY \"\"HI\"\"\",0,0,0,0,0\n");
}

}  // namespace
}  // namespace nv
