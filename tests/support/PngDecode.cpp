#include "support/PngDecode.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace nv::test {

namespace {

std::uint32_t be32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

}  // namespace

DecodedPng decodePngFile(const std::filesystem::path& path) {
    DecodedPng out;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string png = bytes.str();
    if (png.size() < 8 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        out.problem = "not a PNG file";
        return out;
    }
    int depth = 0;
    int colourType = -1;
    std::vector<std::uint32_t> palette;
    std::string packed;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = be32(png, at);
        const std::string type = png.substr(at + 4, 4);
        const std::string data = png.substr(at + 8, length);
        if (type == "IHDR") {
            out.width = static_cast<int>(be32(data, 0));
            out.height = static_cast<int>(be32(data, 4));
            depth = static_cast<unsigned char>(data[8]);
            colourType = static_cast<unsigned char>(data[9]);
            if (data[12] != 0) out.problem = "interlaced";
        } else if (type == "PLTE") {
            for (std::size_t i = 0; i + 2 < data.size(); i += 3) {
                palette.push_back((static_cast<std::uint32_t>(static_cast<unsigned char>(data[i]))
                                   << 16) |
                                  (static_cast<std::uint32_t>(
                                       static_cast<unsigned char>(data[i + 1]))
                                   << 8) |
                                  static_cast<unsigned char>(data[i + 2]));
            }
        } else if (type == "IDAT") {
            packed += data;
        }
        at += 12 + length;
    }
    int channels = 0;
    if (colourType == 2 && depth == 8) channels = 3;
    if ((colourType == 0 || colourType == 3) && (depth == 1 || depth == 2 || depth == 4 || depth == 8)) {
        channels = 1;
    }
    if (channels == 0 || !out.problem.empty()) {
        if (out.problem.empty()) out.problem = "colour type or depth not read here";
        return out;
    }
    const std::size_t bitsPerPixel = static_cast<std::size_t>(channels * depth);
    const std::size_t stride = (static_cast<std::size_t>(out.width) * bitsPerPixel + 7) / 8;
    const std::size_t bpp = std::max<std::size_t>(1, bitsPerPixel / 8);
    std::string raw((stride + 1) * static_cast<std::size_t>(out.height), '\0');
    uLongf size = static_cast<uLongf>(raw.size());
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                   reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        size != raw.size()) {
        out.problem = "image data does not inflate to its size";
        return out;
    }
    std::vector<unsigned char> previous(stride, 0);
    std::vector<unsigned char> row(stride, 0);
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const std::size_t base = static_cast<std::size_t>(y) * (stride + 1);
        const int filter = static_cast<unsigned char>(raw[base]);
        for (std::size_t i = 0; i < stride; ++i) {
            const int x = static_cast<unsigned char>(raw[base + 1 + i]);
            const int a = i >= bpp ? row[i - bpp] : 0;
            const int b = previous[i];
            const int c = i >= bpp ? previous[i - bpp] : 0;
            int v = x;
            if (filter == 1) v = x + a;
            if (filter == 2) v = x + b;
            if (filter == 3) v = x + (a + b) / 2;
            if (filter == 4) v = x + paeth(a, b, c);
            row[i] = static_cast<unsigned char>(v & 0xFF);
        }
        for (int x = 0; x < out.width; ++x) {
            std::uint32_t pixel = 0;
            const std::size_t px = static_cast<std::size_t>(x);
            if (channels == 3) {
                pixel = (static_cast<std::uint32_t>(row[px * 3]) << 16) |
                        (static_cast<std::uint32_t>(row[px * 3 + 1]) << 8) | row[px * 3 + 2];
            } else {
                const std::size_t bit = px * static_cast<std::size_t>(depth);
                const int value = (row[bit / 8] >> (8 - depth - static_cast<int>(bit % 8))) &
                                  ((1 << depth) - 1);
                if (colourType == 3) {
                    pixel = static_cast<std::size_t>(value) < palette.size()
                                ? palette[static_cast<std::size_t>(value)]
                                : 0xFFFFFFFFu;
                } else {
                    const std::uint32_t g =
                        static_cast<std::uint32_t>(value * 255 / ((1 << depth) - 1));
                    pixel = (g << 16) | (g << 8) | g;
                }
            }
            out.rgb[static_cast<std::size_t>(y) * out.width + px] = pixel;
        }
        previous = row;
    }
    return out;
}

}  // namespace nv::test
