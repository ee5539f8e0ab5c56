// The printed chart's words: every planet, the Sun and the Moon above the
// horizon and every named star brighter than magnitude 1.5 on the chart has
// its name beside its symbol, on one side of the horizon, nearer its own
// symbol than another's but in crowds; no two words overlap and none covers
// a symbol.
// And the labeller itself on small cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <regex>
#include <sstream>

#include "chart/ChartLabels.h"
#include "chart/Export.h"
#include "chart/Labels.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

struct Symbol {
    double x = 0, y = 0, radius = 0;
};

struct Word {
    std::string cls;
    int forObject = 0;
    std::string text;
    LabelBox box;
};

LabelBox boxOf(double x, double y, double size, const std::string& text, bool centred) {
    const double w = labelWidth(text, size);
    const double left = centred ? x - w / 2 : x;
    return LabelBox{left, y - 0.75 * size, left + w, y + 0.25 * size};
}

std::string unescaped(std::string s) {
    for (const auto& [from, to] : {std::pair{"&amp;", "&"}, std::pair{"&lt;", "<"},
                                   std::pair{"&gt;", ">"}, std::pair{"&quot;", "\""}}) {
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1)) {
            s.replace(at, std::string(from).size(), to);
        }
    }
    return s;
}

// Where each object's symbol is and what it covers, as drawn.
std::map<int, Symbol> symbolsOf(const std::string& svg) {
    std::map<int, Symbol> out;
    const std::regex star("<circle data-object=\"([0-9]+)\" class=\"star\" cx=\"([0-9.]+)\" "
                          "cy=\"([0-9.]+)\" r=\"([0-9.]+)\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), star);
         it != std::sregex_iterator(); ++it) {
        out[std::stoi((*it)[1])] = {std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])};
    }
    const std::regex body("<g data-object=\"([0-9]+)\" class=\"(sun|moon|planet)\"><title>[^<]*"
                          "</title><circle cx=\"([0-9.]+)\" cy=\"([0-9.]+)\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), body);
         it != std::sregex_iterator(); ++it) {
        const std::string kind = (*it)[2];
        // The rays of the Sun reach 14, the Moon's ring 10.75, a planet's 8.1.
        const double radius = kind == "sun" ? 14.75 : kind == "moon" ? 10.75 : 8.1;
        out[std::stoi((*it)[1])] = {std::stod((*it)[3]), std::stod((*it)[4]), radius};
    }
    return out;
}

std::vector<Word> wordsOf(const std::string& svg) {
    std::vector<Word> out;
    const std::regex text("<text x=\"([0-9.]+)\" y=\"([0-9.]+)\" font-size=\"([0-9.]+)\" "
                          "class=\"(cardinal|title)\"[^>]*>([^<]*)</text>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text);
         it != std::sregex_iterator(); ++it) {
        const std::string cls = (*it)[4];
        const std::string t = unescaped((*it)[5]);
        out.push_back({cls, 0, t,
                       boxOf(std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), t,
                             cls == "cardinal")});
    }
    const std::regex label("<text class=\"label\" data-for=\"([0-9]+)\" x=\"([0-9.]+)\" "
                           "y=\"([0-9.]+)\" font-size=\"([0-9.]+)\"[^>]*>([^<]*)</text>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), label);
         it != std::sregex_iterator(); ++it) {
        const std::string t = unescaped((*it)[5]);
        out.push_back({"label", std::stoi((*it)[1]), t,
                       boxOf(std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), t,
                             false)});
    }
    const std::regex area("<text class=\"constellation-name\" data-constellation=\"[A-Z]+\" "
                          "x=\"([0-9.]+)\" y=\"([0-9.]+)\" font-size=\"([0-9.]+)\"[^>]*>([^<]*)"
                          "</text>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), area);
         it != std::sregex_iterator(); ++it) {
        const std::string t = unescaped((*it)[4]);
        out.push_back({"constellation", 0, t,
                       boxOf(std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), t,
                             false)});
    }
    return out;
}

double distanceToBox(const Symbol& s, const LabelBox& b) {
    const double dx = std::max({b.left - s.x, 0.0, s.x - b.right});
    const double dy = std::max({b.top - s.y, 0.0, s.y - b.bottom});
    return std::hypot(dx, dy);
}

// The typical run and seeded moments and places: the words against the
// symbols of the same SVG.
TEST(PrintedChartWords, EveryBrightObjectNamedNothingOverlapping) {
    std::vector<Observation> moments = {madrid1988()};
    std::mt19937 random(1988);
    std::uniform_int_distribution<int> month(1, 12), day(1, 28), hour(0, 23), lat(-60, 60),
        lon(-170, 170), year(1950, 2050);
    for (int n = 0; n < 40; ++n) {
        Observation o;
        o.day = day(random);
        o.month = month(random);
        o.year = year(random);
        o.hour = hour(random);
        o.latitudeDegrees = lat(random);
        o.longitude = lon(random);
        moments.push_back(o);
    }
    int namedStars = 0;
    int namedBodies = 0;
    int labels = 0;
    int nearerAnother = 0;
    for (const Observation& o : moments) {
        Harness h("");
        h.loadTables();
        h.chart(o);
        const Program& p = h.program();
        const std::string svg = chartSvg(p, SvgBackground::White);
        const std::map<int, Symbol> symbols = symbolsOf(svg);
        const std::vector<Word> words = wordsOf(svg);
        const std::vector<VisibleObject> visible = visibleObjects(p);
        ASSERT_EQ(symbols.size(), visible.size());

        std::map<int, const Word*> labelFor;
        for (const Word& w : words) {
            if (w.cls == "label") labelFor[w.forObject] = &w;
        }
        for (const VisibleObject& v : visible) {
            const AstroObject& a = p.tables.astro[static_cast<std::size_t>(v.index)];
            const bool mustName = v.body || (!a.aliasName.empty() && a.magnitudeHundredths < 150);
            if (!mustName) continue;
            ASSERT_TRUE(labelFor.count(v.index)) << v.name << " has no label, " << o.day << "-"
                                                 << o.month << "-" << o.year;
            const Word& w = *labelFor[v.index];
            EXPECT_EQ(w.text, v.body ? a.objectName : a.aliasName);
            const Symbol& s = symbols.at(v.index);
            EXPECT_LT(distanceToBox(s, w.box), s.radius + 3 * kChartLabelSize) << w.text;
            (v.body ? namedBodies : namedStars)++;
        }
        // No name across the horizon: each wholly inside it or wholly outside.
        std::smatch horizon;
        ASSERT_TRUE(std::regex_search(svg, horizon, std::regex(
            "<circle class=\"horizon\" cx=\"([0-9.]+)\" cy=\"([0-9.]+)\" r=\"([0-9.]+)\"")));
        const Symbol centre{std::stod(horizon[1]), std::stod(horizon[2]), std::stod(horizon[3])};
        for (const Word& w : words) {
            if (w.cls != "label") continue;
            double farthest = 0;
            for (double x : {w.box.left, w.box.right}) {
                for (double y : {w.box.top, w.box.bottom}) {
                    farthest = std::max(farthest, std::hypot(x - centre.x, y - centre.y));
                }
            }
            EXPECT_TRUE(farthest <= centre.radius || distanceToBox(centre, w.box) > centre.radius)
                << w.text << " crosses the horizon";
            // Nearer its own symbol than any other, but for a symbol on its own.
            const Symbol& own = symbols.at(w.forObject);
            for (const auto& [index, other] : symbols) {
                if (index == w.forObject || std::hypot(other.x - own.x, other.y - own.y) <= own.radius) continue;
                if (distanceToBox(other, w.box) <= distanceToBox(own, w.box)) {
                    ++nearerAnother;
                    break;
                }
            }
            ++labels;
        }
        for (std::size_t i = 0; i < words.size(); ++i) {
            for (std::size_t j = i + 1; j < words.size(); ++j) {
                EXPECT_FALSE(boxesOverlap(words[i].box, words[j].box))
                    << words[i].text << " and " << words[j].text;
            }
            for (const auto& [index, s] : symbols) {
                EXPECT_GE(distanceToBox(s, words[i].box), s.radius)
                    << words[i].text << " covers object " << index;
            }
        }
    }
    EXPECT_GT(namedBodies, 100);
    EXPECT_GT(namedStars, 150);
    // In a crowd of symbols a free place nearer its own than any other may
    // not exist, and the name is kept rather than lost: 70 of 2 132 here,
    // against 270 before names were held to it.
    EXPECT_LT(nearerAnother * 20, labels) << nearerAnother << " of " << labels;
}

TEST(PrintedChartWords, TitleNamesTheMomentAndThePlace) {
    Harness h("");
    h.loadTables();
    h.chart(madrid1988());
    const std::string svg = chartSvg(h.program(), SvgBackground::White);
    EXPECT_NE(svg.find(">5-3-1988</text>"), std::string::npos);
    EXPECT_NE(svg.find(">21 h 30 m HORA SOLAR</text>"), std::string::npos);
    EXPECT_NE(svg.find(">40\xC2\xB0 25\xE2\x80\xB2 N \xC2\xB7 3\xC2\xB0 41\xE2\x80\xB2 O</text>"),
              std::string::npos);
    EXPECT_NE(svg.find(">MAGNITUD</text>"), std::string::npos);
    for (const char* letter : {">N</text>", ">E</text>", ">S</text>", ">O</text>"}) {
        EXPECT_NE(svg.find(std::string("class=\"cardinal\" font-weight=\"bold\" text-anchor=\"middle\" "
                                       "fill=\"#000000\"") + letter),
                  std::string::npos)
            << letter;
    }
    EXPECT_NE(svg.find(">ORIÓN</text>"), std::string::npos);
}

TEST(Labeller, TakesTheFirstFreeSideAndDropsWhatHasNoRoom) {
    LabelBounds page;
    page.box = LabelBox{0, 0, 200, 100};
    // Alone: to the right of its symbol, gap after the radius, centred on it.
    auto one = placeLabels({{"AB", 50, 50, 3, 10, false, false}}, {}, page, 2);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_DOUBLE_EQ(one[0].x, 55);
    EXPECT_DOUBLE_EQ(one[0].box.top, 45);
    EXPECT_DOUBLE_EQ(one[0].box.right, 55 + labelWidth("AB", 10));
    // An obstacle on the right sends it to the left.
    auto left = placeLabels({{"AB", 50, 50, 3, 10, false, false}}, {LabelBox{54, 40, 80, 60}},
                            page, 2);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_DOUBLE_EQ(left[0].box.right, 45);
    // Two symbols side by side: the second label finds another place.
    auto two = placeLabels(
        {{"AAAA", 50, 50, 2, 10, false, false}, {"BBBB", 60, 50, 2, 10, false, false}}, {}, page, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_FALSE(boxesOverlap(two[0].box, two[1].box));
    // No room inside the page: dropped.
    auto none = placeLabels({{"TOO LONG A NAME", 5, 5, 2, 40, false, false}}, {}, page, 2);
    EXPECT_TRUE(none.empty());
    // A name of an area may lie over obstacles when asked, never over a label.
    const std::vector<LabelBox> everywhere = {LabelBox{0, 0, 200, 100}};
    EXPECT_TRUE(placeLabels({{"AREA", 100, 50, 0, 10, true, false}}, everywhere, page, 1).empty());
    auto over = placeLabels({{"AREA", 100, 50, 0, 10, true, true}}, everywhere, page, 1);
    ASSERT_EQ(over.size(), 1u);
    EXPECT_DOUBLE_EQ(over[0].x, 100 - labelWidth("AREA", 10) / 2);
    // Inside a circle when one is given.
    LabelBounds round = page;
    round.circleX = 100;
    round.circleY = 50;
    round.circleRadius = 20;
    for (const PlacedLabel& l : placeLabels({{"XX", 110, 50, 1, 6, false, false}}, {}, round, 1)) {
        EXPECT_TRUE(boxAllowed(l.box, round));
        EXPECT_LE(std::hypot(l.box.right - 100, l.box.bottom - 50), 20);
    }
    // With the symbols given, a name nearer another symbol than its own is
    // not placed there: a star 14 units to the right sends it to the left.
    LabelBounds near = page;
    near.symbols = {{50, 50}, {64, 50}};
    auto own = placeLabels({{"AB", 50, 50, 3, 10, false, false}}, {}, near, 2);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_DOUBLE_EQ(own[0].box.right, 45);
    // Without them, the right-hand side (over the other star's place) is taken.
    EXPECT_DOUBLE_EQ(placeLabels({{"AB", 50, 50, 3, 10, false, false}}, {}, page, 2)[0].x, 55);
}

// Many random labels: whatever is placed overlaps nothing.
TEST(Labeller, PlacedLabelsNeverOverlap) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, 300), y(0, 200);
    std::vector<LabelRequest> requests;
    std::vector<LabelBox> symbols;
    for (int i = 0; i < 300; ++i) {
        requests.push_back({std::string(1 + i % 9, 'A'), x(random), y(random), 2, 8, i % 3 == 0,
                            false});
        symbols.push_back(LabelBox{requests.back().anchorX - 2, requests.back().anchorY - 2,
                                   requests.back().anchorX + 2, requests.back().anchorY + 2});
    }
    LabelBounds field;
    field.box = LabelBox{0, 0, 300, 200};
    const auto placed = placeLabels(requests, symbols, field, 1);
    EXPECT_GT(placed.size(), 50u);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            ASSERT_FALSE(boxesOverlap(placed[i].box, placed[j].box));
        }
        for (const LabelBox& s : symbols) ASSERT_FALSE(boxesOverlap(placed[i].box, s));
    }
}

}  // namespace
}  // namespace nv::test

namespace nv {
namespace {

double nearestPoint(double x, double y, const LabelBox& b) {
    return std::hypot(std::max({b.left - x, 0.0, x - b.right}), std::max({b.top - y, 0.0, y - b.bottom}));
}

// A label kept near its mark: the nearest free place within maxDistance of
// the anchor (the nearest point of its box), on the right when that is free,
// else the left, else above or below; a disc in the bounds is never touched;
// with no place near enough, none.
TEST(Labeller, NearItsMarkOrNotAtAll) {
    struct Case {
        const char* what;
        std::vector<LabelBox> obstacles;
        std::vector<std::array<double, 3>> discs;
        const char* side;  // "right", "left", "off the level" (above or below the band 49..51), "none"
    };
    const Case cases[] = {
        {"alone", {}, {}, "right"},
        {"a box on the right", {LabelBox{51.5, 40, 70, 60}}, {}, "left"},
        {"a disc on the right", {}, {{54, 50, 2.6}}, "left"},
        {"boxes on both sides", {LabelBox{51.5, 49, 70, 51}, LabelBox{30, 49, 48.5, 51}}, {}, "off the level"},
        {"boxes all round", {LabelBox{20, 20, 80, 48.4}, LabelBox{20, 51.6, 80, 80}, LabelBox{51.6, 20, 80, 80},
                             LabelBox{20, 20, 48.4, 80}}, {}, "none"},
    };
    for (const Case& c : cases) {
        LabelBounds bounds;
        bounds.box = LabelBox{0, 0, 100, 100};
        bounds.discs = c.discs;
        LabelRequest q{"ABC", 50, 50, 1, 2, false, false};
        q.maxDistance = 3;
        q.width = 5;
        const std::vector<PlacedLabel> placed = placeLabels({q}, c.obstacles, bounds, 0.2);
        const std::vector<PlacedLabel> every = freePlaces(q, c.obstacles, bounds, 0.2);
        if (std::string(c.side) == "none") {
            EXPECT_TRUE(placed.empty()) << c.what;
            EXPECT_TRUE(every.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(placed.size(), 1u) << c.what;
        const LabelBox& b = placed[0].box;
        EXPECT_NEAR(b.right - b.left, 5, 1e-9) << c.what;
        EXPECT_NEAR(b.bottom - b.top, 2, 1e-9) << c.what;
        EXPECT_NEAR(placed[0].y, b.top + 1.5, 1e-9) << c.what << ": the baseline 0.75 em down";
        const double d = nearestPoint(50, 50, b);
        EXPECT_GE(d, 1.2 - 1e-9) << c.what << ": clear of its mark and the gap";
        EXPECT_LE(d, 1.2 + 0.2 + 1e-9) << c.what << ": the nearest free place";
        if (std::string(c.side) == "off the level") {
            EXPECT_TRUE(b.bottom <= 49 || b.top >= 51) << c.what;
        } else {
            EXPECT_EQ(b.left >= 50 ? "right" : b.right <= 50 ? "left" : "across", std::string(c.side)) << c.what;
            EXPECT_NEAR((b.top + b.bottom) / 2, 50, 0.2) << c.what << ": level";
        }
        // Every free place: near enough, clear of everything, the first the one taken.
        ASSERT_FALSE(every.empty()) << c.what;
        EXPECT_DOUBLE_EQ(every[0].box.left, b.left) << c.what;
        EXPECT_DOUBLE_EQ(every[0].box.top, b.top) << c.what;
        for (const PlacedLabel& p : every) {
            const double e = nearestPoint(50, 50, p.box);
            EXPECT_GE(e, 1.2 - 1e-9) << c.what;
            EXPECT_LE(e, 3 + 1e-9) << c.what;
            for (const LabelBox& o : c.obstacles) {
                EXPECT_FALSE(boxesOverlap(p.box, o)) << c.what;
            }
            for (const auto& disc : c.discs) {
                EXPECT_GT(nearestPoint(disc[0], disc[1], p.box), disc[2]) << c.what;
            }
        }
    }
}

}  // namespace
}  // namespace nv
