/*
 * Turns a string of drawing commands into line strokes, one for each call of next, which returns
 * false once the string is used up. The reader keeps its place in the string and the current pen
 * position between calls, so each stroke starts where the last one left the pen. Letters move in
 * eight directions or to a point, prefixes change how the next move acts, and anything unknown is
 * passed over without an error.
 */
#include "screen/DrawCommands.h"

#include <cctype>

#include "screen/Numbers.h"
#include "screen/Pixels.h"

namespace nv {

namespace {

bool isDigitChar(char c) {
    return c >= '0' && c <= '9';
}

void skipBlanks(std::string_view s, std::size_t& i) {
    while (i < s.size() && s[i] == ' ') {
        ++i;
    }
}

// Reads an optional sign, digits and a fraction from a draw string.
// Returns false when there is no number at the position.
bool readNumber(std::string_view s, std::size_t& i, double& value) {
    // When no number follows, value keeps what the caller put there, so callers set their default
    // first. Blanks are consumed even then, but a lone sign is not.
    skipBlanks(s, i);
    std::size_t j = i;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
        ++j;
    }
    const std::size_t digitsStart = j;
    while (j < s.size() && (isDigitChar(s[j]) || s[j] == '.')) {
        ++j;
    }
    if (j == digitsStart) {
        return false;
    }
    // Whole numbers of up to 15 digits are exact as doubles: read them here.
    const std::string_view digits = s.substr(digitsStart, j - digitsStart);
    if (digits.size() <= 15 && digits.find('.') == std::string_view::npos) {
        double whole = 0;
        for (char d : digits) whole = whole * 10 + (d - '0');
        // i still stands on the sign here, if there is one, since only j has moved.
        value = s[i] == '-' ? -whole : whole;
        i = j;
        return true;
    }
    // Fractions and longer numbers go through the general conversion, sign included. The whole run
    // of digits and points is consumed, however many points it has.
    value = textToNumber(s.substr(i, j - i));
    i = j;
    return true;
}

}  // namespace

DrawCommandReader::DrawCommandReader(std::string_view commands, int x, int y)
    : commands_(commands), x_(x), y_(y) {}

bool DrawCommandReader::next(DrawStroke& stroke) {
    const std::string_view s = commands_;
    // A reference, so every step forward is kept for the next call.
    std::size_t& i = at_;
    bool returnAfter = false;
    bool blank = false;
    while (i < s.size()) {
        // The cast matters: toupper is undefined for a negative char.
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
        ++i;
        int tx = x_;
        int ty = y_;
        double n = 1.0;
        switch (c) {
            case 'N':
                // Both prefixes hold until the next move in this call, in either order, and lapse
                // with it because the flags are local.
                returnAfter = true;
                continue;
            case 'B':
                blank = true;
                continue;
            case 'U':
            case 'D':
            case 'L':
            case 'R':
            case 'E':
            case 'F':
            case 'G':
            case 'H': {
                // A letter alone moves one step, from the 1.0 set above; a negative count reverses
                // the direction.
                readNumber(s, i, n);
                const int steps = toPixel(n);
                const int ux = (c == 'R' || c == 'E' || c == 'F')   ? 1
                               : (c == 'L' || c == 'G' || c == 'H') ? -1
                                                                    : 0;
                // y grows downwards, so E5 from (100, 100) ends at (105, 95).
                const int uy = (c == 'D' || c == 'F' || c == 'G')   ? 1
                               : (c == 'U' || c == 'E' || c == 'H') ? -1
                                                                    : 0;
                tx = x_ + ux * steps;
                ty = y_ + uy * steps;
                break;
            }
            case 'M': {
                skipBlanks(s, i);
                // Must be looked at before readNumber consumes the sign. The sign of x alone
                // decides for both coordinates: M+10,5 is relative in both, M10,-5 absolute in
                // both.
                const bool relative = i < s.size() && (s[i] == '+' || s[i] == '-');
                double mx = 0;
                double my = 0;
                readNumber(s, i, mx);
                skipBlanks(s, i);
                // Without a comma my stays 0: a relative move keeps its row, an absolute one goes
                // to row 0.
                if (i < s.size() && s[i] == ',') {
                    ++i;
                    readNumber(s, i, my);
                }
                tx = relative ? x_ + toPixel(mx) : toPixel(mx);
                ty = relative ? y_ + toPixel(my) : toPixel(my);
                break;
            }
            default:
                // Blanks, ';' and anything not understood separate commands.
                continue;
        }
        // Built before the position changes, as it needs the old point as its start. After N the
        // pen stays there, so the next stroke starts from the same point.
        stroke = DrawStroke{x_, y_, tx, ty, !blank};
        if (!returnAfter) {
            x_ = tx;
            y_ = ty;
        }
        return true;
    }
    return false;
}

}  // namespace nv
