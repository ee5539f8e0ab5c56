// The snapshot PNG encoder: signature, chunk layout and CRCs, palette or RGB
// by the number of colours, and pixels that come back exactly when read.
#include "image/Png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Pictures.h"
#include "platform/Snapshot.h"
#include "support/PngDecode.h"

namespace nv {
namespace {

using test::be32;

// Checks the encoder's output by two routes: chunks() and inflated() take the bytes apart so the
// layout can be compared literally, while test::decodePng reads the same string back to pixels.
// The filter test turns the direction round, building a PNG by hand to check that decoder, since
// the encoder tests rely on it. The tests share no state, and one writes a temporary file that it
// removes again. The last test covers the CSV text of objectsCsv instead of pictures.
struct Chunk {
    std::string type;
    std::string data;
};

// Splits a PNG into its chunks, checking each CRC on the way.
std::vector<Chunk> chunks(const std::string& png) {
    std::vector<Chunk> out;
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::uint32_t length = be32(png, at);
        Chunk c{png.substr(at + 4, 4), png.substr(at + 8, length)};
        // The CRC covers the type and the data but not the length field, hence 4 + length bytes
        // from the type on.
        const std::string body = png.substr(at + 4, 4 + length);
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(body.data()),
                                static_cast<uInt>(body.size()));
        EXPECT_EQ(be32(png, at + 8 + length), static_cast<std::uint32_t>(crc)) << c.type;
        out.push_back(std::move(c));
        at += 12 + length;
    }
    // Bytes left over after the last chunk, or a length that runs past the end, leave the position
    // off the file size.
    EXPECT_EQ(at, png.size());
    return out;
}

std::string inflated(const std::string& packed, std::size_t expectedSize) {
    // The 16 spare bytes let slightly too long a stream unpack, so the caller sees its real size
    // and content rather than just a zlib buffer error. uncompress() then sets size to the bytes
    // produced, which the resize keeps.
    std::string raw(expectedSize + 16, '\0');
    uLongf size = static_cast<uLongf>(raw.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                         reinterpret_cast<const Bytef*>(packed.data()),
                         static_cast<uLong>(packed.size())),
              Z_OK);
    raw.resize(size);
    return raw;
}

TEST(PngTest, FewColoursMakeAPaletteImageWithIndicesPackedFromTheHighBits) {
    // 3 x 2 pixels of 5 colours, each channel different so a swap of R and
    // B, of two pixels, of two nibbles or of the rows shows.
    const std::vector<std::uint32_t> rgb = {0x102030, 0xFF0001, 0x00FF7F,
                                            0xABCDEF, 0x102030, 0xFFFFFF};
    const std::string png = encodePng(3, 2, rgb);
    // The explicit lengths on these literals matter where the bytes contain zeros: a string built
    // from the bare literal would stop at the first one.
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));

    const std::vector<Chunk> parts = chunks(png);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].type, "IHDR");
    EXPECT_EQ(parts[1].type, "PLTE");
    EXPECT_EQ(parts[2].type, "IDAT");
    EXPECT_EQ(parts[3].type, "IEND");
    EXPECT_TRUE(parts[3].data.empty());

    const std::string& ihdr = parts[0].data;
    ASSERT_EQ(ihdr.size(), 13u);
    EXPECT_EQ(be32(ihdr, 0), 3u);  // width
    EXPECT_EQ(be32(ihdr, 4), 2u);  // height
    // 5 colours: 4 bits a pixel, colour type 3.
    EXPECT_EQ(ihdr.substr(8), std::string("\x04\x03\x00\x00\x00", 5));
    // The colours in order of first appearance.
    EXPECT_EQ(parts[1].data, std::string("\x10\x20\x30\xFF\x00\x01\x00\xFF\x7F"
                                         "\xAB\xCD\xEF\xFF\xFF\xFF", 15));
    // Rows: filter 0, then indices 0 1 2 (two bytes) and 3 0 4.
    const std::string expectedRows = std::string("\0\x01\x20\0\x30\x40", 6);
    // At 4 bits a pixel the first index takes the high nibble: 0 1 2 becomes 0x01 0x20, the odd
    // last nibble being zero. Each row starts on a fresh byte.
    EXPECT_EQ(inflated(parts[2].data, expectedRows.size()), expectedRows);

    test::DecodedPng decoded;
    std::string problem;
    ASSERT_TRUE(test::decodePng(png, decoded, problem)) << problem;
    EXPECT_EQ(decoded.rgb, rgb);
}

TEST(PngTest, PaletteDepthFollowsTheNumberOfColours) {
    struct Case {
        int colours;
        int depth;
    };
    // The counts sit on both sides of each step in depth: 2 and 3, 4 and 5, 16 and 17.
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 2}, Case{5, 4}, Case{16, 4},
                         Case{17, 8}, Case{256, 8}}) {
        SCOPED_TRACE(c.colours);
        // A width of 37 leaves the last byte of a row partly filled at 1, 2 and 4 bits; at 1 bit,
        // 37 pixels take 5 bytes with 3 bits spare. The 407 pixels are enough to show all 256
        // colours.
        std::vector<std::uint32_t> rgb(37 * 11);
        for (std::size_t i = 0; i < rgb.size(); ++i) {
            // 7 shares no factor with any of the counts, so the remainders run through every
            // colour and the palette size comes out exact.
            rgb[i] = static_cast<std::uint32_t>((i * 7 % static_cast<std::size_t>(c.colours)) * 0x010101);
        }
        const std::string png = encodePng(37, 11, rgb);
        test::DecodedPng decoded;
        std::string problem;
        ASSERT_TRUE(test::decodePng(png, decoded, problem)) << problem;
        EXPECT_EQ(decoded.colourType, 3);
        EXPECT_EQ(decoded.bitDepth, c.depth);
        EXPECT_EQ(decoded.palette.size(), static_cast<std::size_t>(c.colours));
        EXPECT_EQ(decoded.rgb, rgb);
    }
}

TEST(PngTest, ManyColoursMakeAnRgbImageThatRoundTripsAndWritesTheSameBytes) {
    std::vector<std::uint32_t> rgb(640 * 200);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        // The multiplier is odd, so the low 24 bits differ for all 128000 pixels, far beyond what
        // a palette of 256 can hold.
        rgb[i] = static_cast<std::uint32_t>((i * 2654435761u) & 0xFFFFFF);
    }
    const std::string png = encodePng(640, 200, rgb);
    const std::vector<Chunk> parts = chunks(png);
    // Without a PLTE chunk the image data moves up to index 1.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].data.substr(8), std::string("\x08\x02\x00\x00\x00", 5));
    const std::string raw = inflated(parts[1].data, 200 * (1 + 640 * 3));
    ASSERT_EQ(raw.size(), 200u * (1 + 640 * 3));
    for (std::size_t y : {0u, 1u, 117u, 199u}) {
        SCOPED_TRACE(y);
        // A row is one filter byte plus 1920 colour bytes, so row 117 starts at 117 * 1921 =
        // 224757.
        const std::size_t row = y * (1 + 640 * 3);
        EXPECT_EQ(raw[row], '\0');
        for (std::size_t x : {0u, 1u, 320u, 639u}) {
            const std::uint32_t p = rgb[y * 640 + x];
            const std::size_t at = row + 1 + 3 * x;
            // Plain char may be signed; without the cast a byte such as 0xFF would compare as a
            // negative number.
            EXPECT_EQ(static_cast<unsigned char>(raw[at]), (p >> 16) & 0xFF);
            EXPECT_EQ(static_cast<unsigned char>(raw[at + 1]), (p >> 8) & 0xFF);
            EXPECT_EQ(static_cast<unsigned char>(raw[at + 2]), p & 0xFF);
        }
    }
    test::DecodedPng decoded;
    std::string problem;
    ASSERT_TRUE(test::decodePng(png, decoded, problem)) << problem;
    EXPECT_EQ(decoded.rgb, rgb);

    // The process id keeps test processes running at the same time from sharing a file.
    const auto file =
        std::filesystem::temp_directory_path() / ("nv-png-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(writePng(file, 640, 200, rgb));
    std::ifstream in(file, std::ios::binary);
    std::ostringstream written;
    written << in.rdbuf();
    // Removed before the comparison, so a mismatch leaves no file behind.
    std::filesystem::remove(file);
    EXPECT_EQ(written.str(), png);
}

// The reader the recorded replays compare pictures with: every row filter
// undone, so that an encoder that filters would still compare by pixels.
TEST(PngTest, TheTestReaderUndoesEveryRowFilter) {
    // 2 x 5 RGB pixels, one row per filter type 0..4.
    const std::vector<std::uint32_t> expected = {0x0A141E, 0x28323C, 0x050F19, 0x37414B,
                                                 0xFF0080, 0x01FE7F, 0x102030, 0x302010,
                                                 0x7F7F7F, 0x80FF00};
    std::string raw;
    // The row above the first counts as zeros.
    std::vector<int> previous(6, 0);
    for (int y = 0; y < 5; ++y) {
        std::vector<int> row;
        for (int x = 0; x < 2; ++x) {
            const std::uint32_t p = expected[static_cast<std::size_t>(y * 2 + x)];
            row.push_back(static_cast<int>((p >> 16) & 0xFF));
            row.push_back(static_cast<int>((p >> 8) & 0xFF));
            row.push_back(static_cast<int>(p & 0xFF));
        }
        raw += static_cast<char>(y);
        for (std::size_t i = 0; i < 6; ++i) {
            // The neighbours are taken per channel: a is the same channel one pixel to the left, 3
            // bytes back, b the one above, c the one above left. Left of the first pixel they are
            // 0.
            const int a = i >= 3 ? row[i - 3] : 0;
            const int b = previous[i];
            const int c = i >= 3 ? previous[i - 3] : 0;
            int predictor = 0;
            if (y == 1) predictor = a;
            if (y == 2) predictor = b;
            // The sum must not wrap at 256 before it is halved: in row 3, a = 32 and b = 254 give
            // 143.
            if (y == 3) predictor = (a + b) / 2;
            if (y == 4) {
                // Distances of a, b and c from a + b - c, with ties going to a, then b. For the
                // second pixel's red in row 4, a = 127, b = 48, c = 16 give 32, 111 and 143, so a
                // predicts and 128 is stored as 1.
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                predictor = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
            }
            // Differences wrap modulo 256: in row 2 the first green is 0 under 15, stored as 241.
            raw += static_cast<char>((row[i] - predictor) & 0xFF);
        }
        // Prediction works on the true values, not on the filtered bytes just written.
        previous = row;
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                       reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size())),
              Z_OK);
    // compressBound() gave only an upper limit; compress() has since put the real length in
    // packedSize.
    packed.resize(packedSize);
    // Re-chunk a real encoding's IHDR and IEND around this image data.
    const std::vector<Chunk> parts = chunks(encodePng(2, 5, std::vector<std::uint32_t>(
                                                                 expected.begin(), expected.end())));
    auto chunk = [](const std::string& type, const std::string& data) {
        std::string out;
        for (int shift : {24, 16, 8, 0}) out += static_cast<char>((data.size() >> shift) & 0xFF);
        const std::string body = type + data;
        out += body;
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(body.data()),
                                static_cast<uInt>(body.size()));
        for (int shift : {24, 16, 8, 0}) out += static_cast<char>((crc >> shift) & 0xFF);
        return out;
    };
    // The ten colours were encoded with a palette, so the header's size fields are kept but depth
    // and colour type must be changed to match the RGB rows.
    std::string header = parts[0].data;
    header[8] = 8;  // 8-bit RGB
    header[9] = 2;
    const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) +
                            chunk("IDAT", packed) + chunk("IEND", "");
    test::DecodedPng decoded;
    std::string problem;
    ASSERT_TRUE(test::decodePng(png, decoded, problem)) << problem;
    EXPECT_EQ(decoded.rgb, expected);

    // A damaged CRC is refused.
    std::string damaged = png;
    // The first chunk's CRC occupies bytes 29 to 32, after 8 of signature, 8 of length and type
    // and 13 of data. Flipping a bit there leaves the picture itself intact.
    damaged[30] = static_cast<char>(damaged[30] ^ 1);
    EXPECT_FALSE(test::decodePng(damaged, decoded, problem));
}

TEST(PngTest, RefusesAPixelCountThatDoesNotMatch) {
    EXPECT_THROW(encodePng(3, 2, std::vector<std::uint32_t>(5)), std::invalid_argument);
    // Here the count does match, 0 * 2 = 0, so it is the zero width that must be refused.
    EXPECT_THROW(encodePng(0, 2, {}), std::invalid_argument);
}

TEST(ObjectsCsvTest, QuotesNamesThatNeedIt) {
    const std::string csv = objectsCsv({{1, "LUNA", 0.5, -0.25, 0, -5, 0},
                                        {8, "AALPCMA", 1.767793, -0.291751, -146, 4711, 302},
                                        {9, "X,Y", 0, 0, 0, 0, 0},
                                        {10, "SAY \"HI\"", 0, 0, 0, 0, 0}});
    // Unquoted, the comma in X,Y would split the row into eight fields instead of seven. Quotes
    // inside a name are doubled, and plain names stay bare.
    EXPECT_EQ(csv,
              "index,name,ra,dec,magnitudeHundredths,chartX,chartY\n"
              "1,LUNA,0.5,-0.25,0,-5,0\n"
              "8,AALPCMA,1.767793,-0.291751,-146,4711,302\n"
              "9,\"X,Y\",0,0,0,0,0\n"
              "10,\"SAY \"\"HI\"\"\",0,0,0,0,0\n");
}

}  // namespace
}  // namespace nv
