/*
 * Turns the bytes of a PNG into one colour value per pixel. decodePng first walks the chunks in
 * file order, checking bounds and CRC and gathering header, palette and compressed data. After
 * IEND it checks the header, inflates the joined data through inflateAll and restores the rows
 * from the top down, since a row may depend on the one above. A failure stops the work at once, so
 * the output may be partly filled by then; decodePngFile clears the pixels in that case.
 */
#include "support/PngDecode.h"

#include <zlib.h>

#include <fstream>
#include <sstream>

#include <cstdlib>

namespace nv::test {

// The caller must see to it that four bytes exist from `at`. Each goes through unsigned char
// first, since a negative char would spread its sign over the higher bytes. 00 00 01 2C gives 256
// + 44 = 300.
std::uint32_t be32(const std::string& s, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

namespace {

// Picks the neighbour (a left, b above, c above left) nearest to a + b - c. Ties go to a, then b,
// and that order must stay or the rows come out wrong. For 10, 20, 12 the estimate is 18, the
// distances 8, 2 and 6, so b is taken.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// A message and a number, built by appending (GCC 12 warns falsely about
// overlapping copies in a chain of operator+ on std::string).
std::string withNumber(const char* text, std::size_t n, const char* more = "") {
    std::string out = text;
    out += std::to_string(n);
    out += more;
    return out;
}

bool inflateAll(const std::string& packed, std::string& raw) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    char buffer[16384];
    int status = Z_OK;
    // Z_OK means there is more to come. Input that stops short leaves inflate without progress,
    // which ends the loop with another status and so a false result.
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        raw.append(buffer, sizeof buffer - z.avail_out);
        if (status == Z_BUF_ERROR && z.avail_in == 0) break;
    }
    inflateEnd(&z);
    return status == Z_STREAM_END;
}

}  // namespace

bool decodePng(const std::string& bytes, DecodedPng& out, std::string& problem) {
    out = DecodedPng{};
    // Input shorter than eight bytes simply compares unequal, so no length check is needed before
    // this.
    if (bytes.compare(0, 8, std::string("\x89PNG\r\n\x1A\n", 8)) != 0) {
        problem = "no PNG signature";
        return false;
    }
    std::string header;
    std::string packed;
    bool ended = false;
    std::size_t at = 8;
    while (!ended) {
        // An empty chunk still takes 12 bytes: length, type and CRC, four each. A file without
        // IEND ends up here.
        if (at + 12 > bytes.size()) {
            problem = withNumber("truncated chunk at byte ", at);
            return false;
        }
        const std::uint32_t length = be32(bytes, at);
        if (at + 12 + length > bytes.size()) {
            problem = withNumber("chunk longer than the file at byte ", at);
            return false;
        }
        const std::string type = bytes.substr(at + 4, 4);
        const std::string data = bytes.substr(at + 8, length);
        // The CRC covers the type and the data but not the length field, hence the start at at + 4
        // and the length + 4 bytes.
        const uLong crc = crc32(crc32(0L, Z_NULL, 0),
                                reinterpret_cast<const Bytef*>(bytes.data() + at + 4), length + 4);
        if (be32(bytes, at + 8 + length) != static_cast<std::uint32_t>(crc)) {
            problem = "bad CRC in chunk ";
            problem += type;
            return false;
        }
        if (type == "IHDR") {
            header = data;
        } else if (type == "PLTE") {
            for (std::size_t i = 0; i + 2 < data.size(); i += 3) {
                out.palette.push_back(
                    (static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])) << 16) |
                    (static_cast<std::uint32_t>(static_cast<unsigned char>(data[i + 1])) << 8) |
                    static_cast<unsigned char>(data[i + 2]));
            }
        } else if (type == "IDAT") {
            // The IDAT chunks form a single zlib stream that may be cut anywhere, so they are
            // joined before inflating.
            packed += data;
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (at != bytes.size()) {
        problem = "bytes after IEND";
        return false;
    }
    if (header.size() != 13) {
        problem = "no image header";
        return false;
    }
    out.width = static_cast<int>(be32(header, 0));
    out.height = static_cast<int>(be32(header, 4));
    out.bitDepth = static_cast<unsigned char>(header[8]);
    out.colourType = static_cast<unsigned char>(header[9]);
    if (header[10] != 0 || header[11] != 0 || header[12] != 0) {
        problem = "unusual compression, filter method or interlace";
        return false;
    }
    int channels = 0;
    if (out.colourType == 2 && out.bitDepth == 8) {
        channels = 3;
    } else if (out.colourType == 3 && (out.bitDepth == 1 || out.bitDepth == 2 ||
                                       out.bitDepth == 4 || out.bitDepth == 8)) {
        channels = 1;
        if (out.palette.empty()) {
            problem = "palette image without a palette";
            return false;
        }
    } else {
        problem = withNumber("colour type ", static_cast<std::size_t>(out.colourType));
        problem += withNumber(" at bit depth ", static_cast<std::size_t>(out.bitDepth), " not handled");
        return false;
    }
    // Past this check w and h are at least 1, so the row arithmetic below has no empty case.
    if (out.width <= 0 || out.height <= 0 || out.width > 100000 || out.height > 100000) {
        problem = "bad size";
        return false;
    }
    const auto w = static_cast<std::size_t>(out.width);
    const auto h = static_cast<std::size_t>(out.height);
    const std::size_t bitsPerPixel = static_cast<std::size_t>(channels * out.bitDepth);
    // Rows are padded to whole bytes: 10 pixels at 1 bit take (10 + 7) / 8 = 2.
    const std::size_t rowBytes = (w * bitsPerPixel + 7) / 8;
    const std::size_t step = (bitsPerPixel + 7) / 8;  // bytes back to the left neighbour
    std::string raw;
    if (!inflateAll(packed, raw)) {
        problem = "the image data does not inflate";
        return false;
    }
    // Each row has its filter byte in front, so a 2 by 2 RGB image needs 2 * (6 + 1) = 14 bytes.
    // The exact match keeps every index into raw below in range.
    if (raw.size() != h * (rowBytes + 1)) {
        problem = withNumber("image data of ", raw.size(), " bytes, expected ");
        problem += std::to_string(h * (rowBytes + 1));
        return false;
    }
    // The zeros stand for the row above the first, which the filters count as black.
    std::vector<unsigned char> previous(rowBytes, 0);
    std::vector<unsigned char> row(rowBytes, 0);
    out.rgb.assign(w * h, 0);
    for (std::size_t y = 0; y < h; ++y) {
        const std::size_t base = y * (rowBytes + 1);
        const int filter = static_cast<unsigned char>(raw[base]);
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int x = static_cast<unsigned char>(raw[base + 1 + i]);
            // The neighbours are bytes already restored, not the filtered ones in raw.
            const int a = i >= step ? row[i - step] : 0;
            const int b = previous[i];
            const int c = i >= step ? previous[i - step] : 0;
            int v = 0;
            switch (filter) {
                case 0: v = x; break;
                case 1: v = x + a; break;
                case 2: v = x + b; break;
                case 3: v = x + (a + b) / 2; break;
                case 4: v = x + paeth(a, b, c); break;
                default:
                    problem = withNumber("bad filter type in row ", y);
                    return false;
            }
            // The sum wraps at 256: 250 + 10 gives 4.
            row[i] = static_cast<unsigned char>(v & 0xFF);
        }
        for (std::size_t x = 0; x < w; ++x) {
            std::uint32_t colour = 0;
            if (channels == 3) {
                colour = (static_cast<std::uint32_t>(row[3 * x]) << 16) |
                         (static_cast<std::uint32_t>(row[3 * x + 1]) << 8) | row[3 * x + 2];
            } else {
                const std::size_t bit = x * static_cast<std::size_t>(out.bitDepth);
                // The leftmost pixel sits in the highest bits. At 2 bits, pixel 1 starts at bit 2
                // and is shifted down by 8 - 2 - 2 = 4.
                const unsigned shift = 8u - static_cast<unsigned>(out.bitDepth) - bit % 8;
                const unsigned mask = (1u << out.bitDepth) - 1u;
                const std::size_t index = (row[bit / 8] >> shift) & mask;
                if (index >= out.palette.size()) {
                    problem = withNumber("palette index out of range in row ", y);
                    return false;
                }
                colour = out.palette[index];
            }
            out.rgb[y * w + x] = colour;
        }
        // The finished row becomes the one above; the old buffer is wholly overwritten in the next
        // pass.
        previous.swap(row);
    }
    return true;
}

DecodedPng decodePngFile(const std::filesystem::path& path) {
    DecodedPng out;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.problem = "cannot open " + path.string();
        return out;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string bytes = buffer.str();
    std::string problem;
    if (!decodePng(bytes, out, problem)) {
        // A bad filter or palette index can stop decodePng halfway down the picture, with rgb
        // already at full size.
        out.rgb.clear();
        out.problem = path.string() + ": " + problem;
    }
    return out;
}

}  // namespace nv::test
