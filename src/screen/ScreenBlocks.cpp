// Taking a block of the screen and putting it back by exclusive or, on the
// packed rows themselves: a row of a block is the screen's bits shifted to
// start on a byte, so a put moves whole bytes and masks only the two at its
// edges. A block put in the mode it was taken in (every put the program
// makes) takes that road; one put in the other graphics mode goes pixel by
// pixel, each colour index masked to the mode as a point would be.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "screen/VirtualScreen.h"

namespace nv {

void VirtualScreen::getBlock(int x1, int y1, int x2, int y2, ScreenBlock& block) const {
    // Emptied field by field, so that a block taken again keeps its storage.
    block.width = block.height = block.bitsPerPixel = 0;
    block.bits.clear();
    block.cellLeft = block.cellTop = block.cellColumns = block.cellRows = 0;
    block.cells.clear();
    if (mode_ == 0) {
        return;
    }
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width_ - 1);
    y2 = std::min(y2, kDisplayHeight - 1);
    if (x1 > x2 || y1 > y2) {
        return;
    }
    const int bpp = mode_ == 1 ? 2 : 1;
    block.width = x2 - x1 + 1;
    block.height = y2 - y1 + 1;
    block.bitsPerPixel = bpp;
    const std::size_t rowBytes = block.rowBytes();
    block.bits.resize(rowBytes * static_cast<std::size_t>(block.height));

    // Screen bit firstBit of each row becomes the block row's first bit.
    const int firstBit = x1 * bpp;
    const int shift = firstBit & 7;
    const auto firstByte = static_cast<std::size_t>(firstBit >> 3);
    const std::size_t available = kRowBytes - firstByte;  // >= rowBytes
    const int tailBits = (block.width * bpp) & 7;
    const auto lastMask = static_cast<std::uint8_t>(tailBits == 0 ? 0xFF : 0xFF << (8 - tailBits));
    for (int y = y1; y <= y2; ++y) {
        const std::uint8_t* src =
            raster_.data() + static_cast<std::size_t>(y * kRowBytes) + firstByte;
        std::uint8_t* out = block.bits.data() + static_cast<std::size_t>(y - y1) * rowBytes;
        if (shift == 0) {
            std::memcpy(out, src, rowBytes);
        } else {
            for (std::size_t i = 0; i < rowBytes; ++i) {
                const unsigned next = i + 1 < available ? src[i + 1] : 0u;
                out[i] = static_cast<std::uint8_t>(src[i] << shift | next >> (8 - shift));
            }
        }
        out[rowBytes - 1] &= lastMask;
    }

    // The whole text cells inside the rectangle.
    const int firstColumn = (x1 + 7) / 8;
    const int firstRow = (y1 + 7) / 8;
    block.cellColumns = std::max(0, (x2 + 1) / 8 - firstColumn);
    block.cellRows = std::max(0, (y2 + 1) / 8 - firstRow);
    block.cellLeft = firstColumn * 8 - x1;
    block.cellTop = firstRow * 8 - y1;
    for (int row = 0; row < block.cellRows; ++row) {
        for (int column = 0; column < block.cellColumns; ++column) {
            block.cells.push_back(cell(firstRow + row + 1, firstColumn + column + 1));
        }
    }
}

void VirtualScreen::restoreCells(int x, int y, const ScreenBlock& block) {
    if (block.cells.size() < static_cast<std::size_t>(block.cellColumns * block.cellRows)) {
        return;
    }
    const int left = x + block.cellLeft;
    const int top = y + block.cellTop;
    if (left % 8 != 0 || top % 8 != 0) {
        return;  // the cells do not land on the text grid
    }
    // The block's cells that land on the screen: columns c0..c1 - 1.
    const int c0 = std::max(0, -left / 8);
    const int c1 = std::min(block.cellColumns, columns() - left / 8);
    if (c0 >= c1) return;
    const int bpp = mode_ == 1 ? 2 : 1;
    const bool packedAlike = block.bitsPerPixel == bpp;
    const std::size_t rowBytes = block.rowBytes();
    // A cell's row is bpp bytes of the screen; in the block it starts at bit
    // cellBit + 8 bpp c of its row.
    const int cellBit = block.cellLeft * block.bitsPerPixel;
    const auto cellByte = static_cast<std::size_t>(cellBit >> 3);
    const int shift = cellBit & 7;
    const TextCell blank{};
    // Over a cell's eight rows, the bits that differ from the picture taken
    // and the bits lit now, a byte of the screen at a time.
    constexpr std::size_t kMostBytes = 2 * kMaxColumns;
    std::array<std::uint8_t, kMostBytes> differ{};
    std::array<std::uint8_t, kMostBytes> lit{};
    std::array<std::uint8_t, kMostBytes> shifted{};
    const int n = (c1 - c0) * bpp;  // bytes of the screen row under the cells
    const auto nu = static_cast<std::size_t>(n);
    for (int row = 0; row < block.cellRows; ++row) {
        const int screenRow = top / 8 + row + 1;
        if (screenRow < 1 || screenRow > kRows) continue;
        std::fill(differ.begin(), differ.end(), 0);
        std::fill(lit.begin(), lit.end(), 0);
        for (int gy = 0; gy < 8; ++gy) {
            const int by = block.cellTop + row * 8 + gy;
            const int sy = top + row * 8 + gy;
            if (!packedAlike) {
                for (int c = c0; c < c1; ++c) {
                    for (int gx = 0; gx < 8; ++gx) {
                        const int now = pixel(left + c * 8 + gx, sy);
                        const int then = block.pixel(block.cellLeft + c * 8 + gx, by);
                        const auto i = static_cast<std::size_t>((c - c0) * bpp);
                        differ[i] = static_cast<std::uint8_t>(differ[i] | (now != then));
                        lit[i] = static_cast<std::uint8_t>(lit[i] | (now != 0));
                    }
                }
                continue;
            }
            const std::uint8_t* now =
                raster_.data() + static_cast<std::size_t>(sy * kRowBytes + (left / 8 + c0) * bpp);
            const std::uint8_t* taken = block.bits.data() + static_cast<std::size_t>(by) * rowBytes;
            const std::size_t from = cellByte + static_cast<std::size_t>(c0 * bpp);
            const std::uint8_t* then = taken + from;
            if (shift != 0) {
                for (std::size_t i = 0; i < nu; ++i) {
                    const unsigned next = from + i + 1 < rowBytes ? taken[from + i + 1] : 0u;
                    shifted[i] = static_cast<std::uint8_t>(then[i] << shift | next >> (8 - shift));
                }
                then = shifted.data();
            }
            for (std::size_t i = 0; i < nu; ++i) {
                differ[i] = static_cast<std::uint8_t>(differ[i] | (now[i] ^ then[i]));
                lit[i] = static_cast<std::uint8_t>(lit[i] | now[i]);
            }
        }
        for (int c = c0; c < c1; ++c) {
            const auto i = static_cast<std::size_t>((c - c0) * bpp);
            const bool asTaken = (differ[i] | differ[i + static_cast<std::size_t>(bpp - 1)]) == 0;
            const bool empty = (lit[i] | lit[i + static_cast<std::size_t>(bpp - 1)]) == 0;
            const int screenColumn = left / 8 + c + 1;
            if (asTaken) {
                cellAt(screenRow, screenColumn) =
                    block.cells[static_cast<std::size_t>(row * block.cellColumns + c)];
            } else if (empty) {
                cellAt(screenRow, screenColumn) = blank;
            }
        }
    }
}

void VirtualScreen::putBlock(int x, int y, const ScreenBlock& block) {
    if (mode_ == 0 || block.width <= 0 || block.height <= 0 ||
        (block.bitsPerPixel != 1 && block.bitsPerPixel != 2) ||
        block.bits.size() < block.rowBytes() * static_cast<std::size_t>(block.height)) {
        return;
    }
    const int bpp = mode_ == 1 ? 2 : 1;
    // The part of the block on the screen: columns bx0..bx1 - 1, rows by0..by1 - 1.
    const int bx0 = std::max(0, -x);
    const int bx1 = std::min(block.width, width_ - x);
    const int by0 = std::max(0, -y);
    const int by1 = std::min(block.height, kDisplayHeight - y);
    if (bx0 < bx1 && by0 < by1) {
        if (block.bitsPerPixel != bpp) {
            for (int by = by0; by < by1; ++by) {
                for (int bx = bx0; bx < bx1; ++bx) {
                    plot(x + bx, y + by, at(x + bx, y + by) ^ block.pixel(bx, by));
                }
            }
        } else {
            xorRows(x, y, block, bx0, bx1, by0, by1);
        }
    }
    restoreCells(x, y, block);
    commit();
}

void VirtualScreen::xorRows(int x, int y, const ScreenBlock& block, int bx0, int bx1, int by0,
                            int by1) {
    const int bpp = block.bitsPerPixel;
    const int rowBytes = static_cast<int>(block.rowBytes());
    // Screen bits dstBit .. dstBit + count - 1 of each row take the block's
    // bits from srcBit on: the block's bit for screen bit b is b + delta.
    const int srcBit = bx0 * bpp;
    const int dstBit = (x + bx0) * bpp;
    const int count = (bx1 - bx0) * bpp;
    const int delta = srcBit - dstBit;
    const int shift = delta & 7;                 // the block's bits lie this far into its byte
    const int byteOffset = (delta - shift) / 8;  // block byte j + byteOffset starts screen byte j
    const int firstByte = dstBit >> 3;
    const int lastByte = (dstBit + count - 1) >> 3;
    const unsigned firstMask = 0xFFu >> (dstBit & 7);
    const unsigned lastMask = 0xFFu << (7 - ((dstBit + count - 1) & 7)) & 0xFFu;
    unsigned changed = 0;
    for (int by = by0; by < by1; ++by) {
        const std::uint8_t* src = block.bits.data() + static_cast<std::size_t>(by * rowBytes);
        std::uint8_t* dst = raster_.data() + static_cast<std::size_t>((y + by) * kRowBytes);
        const auto srcByte = [src, rowBytes](int i) -> unsigned {
            return i >= 0 && i < rowBytes ? src[i] : 0u;
        };
        const auto aligned = [&](int j) -> unsigned {
            const int i = j + byteOffset;
            if (shift == 0) return srcByte(i);
            return (srcByte(i) << shift | srcByte(i + 1) >> (8 - shift)) & 0xFFu;
        };
        if (firstByte == lastByte) {
            const unsigned v = aligned(firstByte) & firstMask & lastMask;
            dst[firstByte] = static_cast<std::uint8_t>(dst[firstByte] ^ v);
            changed |= v;
            continue;
        }
        unsigned v = aligned(firstByte) & firstMask;
        dst[firstByte] = static_cast<std::uint8_t>(dst[firstByte] ^ v);
        changed |= v;
        // The bytes between the edges: every one of their bits comes from the block.
        const int innerFirst = firstByte + 1;
        const int innerEnd = lastByte;
        if (shift == 0) {
            const std::uint8_t* from = src + innerFirst + byteOffset;
            for (int j = innerFirst; j < innerEnd; ++j) {
                const unsigned w = *from++;
                dst[j] = static_cast<std::uint8_t>(dst[j] ^ w);
                changed |= w;
            }
        } else {
            for (int j = innerFirst; j < innerEnd; ++j) {
                const int i = j + byteOffset;
                const unsigned w =
                    (static_cast<unsigned>(src[i]) << shift | src[i + 1] >> (8 - shift)) & 0xFFu;
                dst[j] = static_cast<std::uint8_t>(dst[j] ^ w);
                changed |= w;
            }
        }
        v = aligned(lastByte) & lastMask;
        dst[lastByte] = static_cast<std::uint8_t>(dst[lastByte] ^ v);
        changed |= v;
    }
    if (changed != 0) dirty_ = true;
}

}  // namespace nv
