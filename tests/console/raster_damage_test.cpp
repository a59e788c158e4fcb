// The record of changed pixels: what each console write marks, that every changed pixel is
// marked, the narrowing to real changes and the rectangles handed to a window.
#include "console/raster_damage.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"

namespace uf {
namespace {

// A backend that, at every read, takes the console's marks as a window does and checks that
// each pixel changed since the previous read lies within them; keys come from a queue (none: "").
struct DamageChecker : ConsoleBackend {
    std::deque<std::string> keys;
    RasterDamage* watched = nullptr;  // the console's record
    RasterDamage lastTold;            // the marks taken at the last read
    Raster seen{};                    // the screen at the previous read
    int reads = 0;
    std::string missed;  // the first changed pixel that was not marked

    void watchDamage(RasterDamage* damage) override { watched = damage; }
    std::string readKey(const Raster& screen) override { return read(screen); }
    std::string pollKey(const Raster& screen) override { return read(screen); }

    std::string read(const Raster& screen) {
        ++reads;
        const RasterDamage& told = *watched;
        for (int y = 0; y < screenHeight && missed.empty(); ++y) {
            for (int x = 0; x < screenWidth; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * screenWidth + x;
                if (screen[i] != seen[i] && (x < told.spanFirst(y) || x >= told.spanEnd(y))) {
                    missed = "pixel " + std::to_string(x) + "," + std::to_string(y) +
                             " changed before read " + std::to_string(reads) + " but not marked";
                    break;
                }
            }
        }
        seen = screen;
        lastTold = told;
        watched->clear();
        if (keys.empty())
            return "";
        std::string key = keys.front();
        keys.pop_front();
        return key;
    }
};

// The marks of a record as (row, first, end) triples.
struct Span {
    int y, first, end;
    bool operator==(const Span&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Span& s) {
    return out << "{" << s.y << ", " << s.first << ", " << s.end << "}";
}
std::vector<Span> spans(const RasterDamage& d) {
    std::vector<Span> out;
    for (int y = 0; y < screenHeight; ++y) {
        if (d.spanFirst(y) < d.spanEnd(y))
            out.push_back({y, d.spanFirst(y), d.spanEnd(y)});
    }
    return out;
}
// Rows yFirst..yLast, each marked in columns [first, end).
std::vector<Span> rows(int yFirst, int yLast, int first, int end) {
    std::vector<Span> out;
    for (int y = yFirst; y <= yLast; ++y)
        out.push_back({y, first, end});
    return out;
}

TEST(RasterDamage, EachWriteMarksWhatItWrote) {
    struct Case {
        const char* what;
        void (*write)(Console&);
        std::vector<Span> marked;
        bool whole;
    };
    const Case cases[] = {
        {"pixel", [](Console& c) { c.setPixel(5, 7, 3); }, {{7, 5, 6}}, false},
        {"pixel off the screen", [](Console& c) { c.setPixel(640, 7, 3); }, {}, false},
        {"two cells of text",
         [](Console& c) {
             c.locate(2, 3);
             c.writeText("AB", false);
         },
         rows(16, 31, 16, 32), false},
        {"a row cut at both sides",
         [](Console& c) { c.drawLine(-10, 5, 700, 5, 2); },
         {{5, 0, 640}},
         false},
        {"a steep line: its box", [](Console& c) { c.drawLine(20, 40, 10, 10, 2); },
         rows(10, 40, 10, 21), false},
        {"a line cut by the screen: the box of its visible part",
         [](Console& c) { c.drawLine(-100, -100, 9, 9, 2); }, rows(0, 9, 0, 10), false},
        {"a line wholly off the screen",
         [](Console& c) { c.drawLine(-100, 5, -1, 300, 2); },
         {},
         false},
        {"a circle of radius 1: its four pixels",
         [](Console& c) { c.drawCircle(100, 100, 1, 4); },
         {{99, 100, 101}, {100, 99, 102}, {101, 100, 101}},
         false},
        {"clear screen", [](Console& c) { c.clearScreen(); }, rows(0, 479, 0, 640), true},
        {"the scroll past row 30",
         [](Console& c) {
             c.locate(30, 1);
             c.writeText("X", true);
         },
         rows(0, 479, 0, 640), true},
    };
    for (const Case& c : cases) {
        DamageChecker backend;
        Console console(backend);
        c.write(console);
        console.pollKey();
        EXPECT_EQ(spans(backend.lastTold), c.marked) << c.what;
        EXPECT_EQ(backend.lastTold.wholeScreen(), c.whole) << c.what;
        EXPECT_TRUE(backend.missed.empty()) << c.what << ": " << backend.missed;
        console.pollKey();
        EXPECT_TRUE(backend.lastTold.empty()) << c.what << ": a read without writes marks nothing";
    }
}

// Many writes of every kind, on and off the screen, with reads between them: no changed pixel is
// ever left unmarked.
TEST(RasterDamage, NoChangedPixelGoesUnmarked) {
    DamageChecker backend;
    Console console(backend);
    std::mt19937 random(16);
    // A whole number in [low, high] from the generator's raw output (the same on every library).
    const auto pick = [&](int low, int high) {
        return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
    };
    const auto coordinate = [&] { return static_cast<std::int16_t>(pick(-700, 1400)); };
    for (int step = 0; step < 3000; ++step) {
        const int kind = pick(0, 99);
        if (kind < 40) {
            console.setPixel(coordinate(), coordinate(), static_cast<std::int16_t>(pick(0, 15)));
        } else if (kind < 65) {
            console.drawLine(coordinate(), coordinate(), coordinate(), coordinate(),
                             static_cast<std::int16_t>(pick(0, 15)));
        } else if (kind < 75) {
            console.drawCircle(static_cast<float>(coordinate()), static_cast<float>(coordinate()),
                               static_cast<float>(pick(0, 900)),
                               static_cast<std::int16_t>(pick(0, 15)));
        } else if (kind < 95) {
            console.locate(static_cast<std::int16_t>(pick(1, 30)),
                           static_cast<std::int16_t>(pick(1, 80)));
            console.writeText(std::string(static_cast<std::size_t>(pick(0, 90)),
                                          static_cast<char>(pick(32, 126))),
                              pick(0, 3) == 0);
        } else if (kind < 99) {
            // Typed input with editing: characters echoed, one taken back, Enter.
            for (const char* key : {"1", "2", "\b", ",", "3", "\r"})
                backend.keys.emplace_back(key);
            console.inputNumber("N", 2);
        } else {
            console.clearScreen();
        }
        if (pick(0, 2) == 0)
            console.pollKey();
        ASSERT_TRUE(backend.missed.empty()) << "step " << step << ": " << backend.missed;
    }
    console.pollKey();
    EXPECT_TRUE(backend.missed.empty()) << backend.missed;
}

TEST(RasterDamage, ChangesNarrowToThePixelsThatDiffer) {
    Raster shown{}, now{};
    now[640 * 3 + 10] = 5;  // row 3: columns 10 and 20 differ
    now[640 * 3 + 20] = 6;
    now[640 * 4 + 600] = 1;  // row 4: differs, but outside the marks
    now[640 * 9 + 0] = 7;    // row 9: marked whole, one pixel differs
    now[640 * 9 + 639] = 7;  // and the last one
    RasterDamage maybe;
    maybe.markRect(0, 2, 300, 4);  // rows 2-4, columns 0-300; row 2 unchanged
    maybe.markRect(0, 9, 639, 9);
    const RasterDamage changed = takeChanges(now, shown, maybe);
    EXPECT_EQ(spans(changed), (std::vector<Span>{{3, 10, 21}, {9, 0, 640}}));
    EXPECT_FALSE(changed.wholeScreen());
    // shown took the marked pixels only.
    EXPECT_EQ(shown[640 * 3 + 10], 5);
    EXPECT_EQ(shown[640 * 3 + 20], 6);
    EXPECT_EQ(shown[640 * 9 + 639], 7);
    EXPECT_EQ(shown[640 * 4 + 600], 0);
    // Nothing differs any more within the marks.
    EXPECT_TRUE(takeChanges(now, shown, maybe).empty());
}

TEST(RasterDamage, AScreenDrawnAgainInPlaceHandsOverOnlyWhatTurned) {
    // The screen cleared and drawn again (a turned chart) is a whole new picture, unless the
    // console is told to present only the changes: then its marks cover every pixel but are no
    // longer whole, and narrowed against what is shown they are the pixels that differ.
    DamageChecker backend;
    Console console(backend);
    const auto draw = [&](std::int16_t end) {
        console.clearScreen();
        console.locate(2, 3);
        console.writeText("STATUS", false);
        console.drawLine(200, 100, end, 300, 9);
    };
    draw(400);
    console.pollKey();
    Raster shown = console.raster();
    draw(401);
    EXPECT_TRUE(backend.watched->wholeScreen());
    console.presentOnlyChanges();
    EXPECT_FALSE(backend.watched->wholeScreen());
    const RasterDamage changed = takeChanges(console.raster(), shown, *backend.watched);
    ASSERT_FALSE(changed.empty());
    EXPECT_GE(changed.top(), 100);  // the text rows are as they were
    EXPECT_LE(changed.bottom(), 301);
    EXPECT_EQ(shown, console.raster());
    console.pollKey();
    EXPECT_TRUE(backend.missed.empty()) << backend.missed;
}

TEST(RasterDamage, RectanglesCoverTheMarksWithoutOverlap) {
    struct Case {
        const char* what;
        std::vector<RasterRect> marks;  // marked as rectangles, in this order
        std::vector<RasterRect> rects;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one pixel", {{5, 7, 1, 1}}, {{5, 7, 1, 1}}},
        {"a text cell", {{16, 16, 8, 16}}, {{16, 16, 8, 16}}},
        {"a pixel moved one to the right: one rectangle",
         {{100, 50, 1, 1}, {101, 51, 1, 1}},
         {{100, 50, 2, 2}}},
        {"spans in touching rows that nearly meet share one",
         {{10, 0, 5, 1}, {23, 1, 5, 1}},
         {{10, 0, 18, 2}}},
        {"spans in touching rows far apart do not",
         {{10, 0, 5, 1}, {200, 1, 5, 1}},
         {{10, 0, 5, 1}, {200, 1, 5, 1}}},
        {"rows with a gap between them do not",
         {{10, 0, 5, 1}, {10, 2, 5, 1}},
         {{10, 0, 5, 1}, {10, 2, 5, 1}}},
        {"two pixels of one row: the span between them",
         {{3, 479, 1, 1}, {600, 479, 1, 1}},
         {{3, 479, 598, 1}}},
        {"the whole screen", {{0, 0, 640, 480}}, {{0, 0, 640, 480}}},
    };
    for (const Case& c : cases) {
        RasterDamage damage;
        for (const RasterRect& r : c.marks)
            damage.markRect(r.x, r.y, r.x + r.width - 1, r.y + r.height - 1);
        const std::vector<RasterRect> rects = damageRectangles(damage);
        ASSERT_EQ(rects.size(), c.rects.size()) << c.what;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(rects[i], c.rects[i])
                << c.what << " " << i << ": " << rects[i].x << "," << rects[i].y << " "
                << rects[i].width << "x" << rects[i].height;
        }
    }
}

// Marks spread at random: every marked pixel in exactly one rectangle.
TEST(RasterDamage, EveryMarkedPixelInExactlyOneRectangle) {
    std::mt19937 random(3);
    for (int trial = 0; trial < 40; ++trial) {
        RasterDamage damage;
        const int marks = 1 + static_cast<int>(random() % 60);
        for (int i = 0; i < marks; ++i) {
            const int x = static_cast<int>(random() % 640), y = static_cast<int>(random() % 480);
            const int w = 1 + static_cast<int>(random() % 40),
                      h = 1 + static_cast<int>(random() % 20);
            damage.markRect(x, y, std::min(639, x + w - 1), std::min(479, y + h - 1));
        }
        std::vector<int> cover(640 * 480, 0);
        for (const RasterRect& r : damageRectangles(damage)) {
            for (int y = r.y; y < r.y + r.height; ++y) {
                for (int x = r.x; x < r.x + r.width; ++x)
                    cover[y * 640 + x] += 1;
            }
        }
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const int n = cover[y * 640 + x];
                const bool marked = x >= damage.spanFirst(y) && x < damage.spanEnd(y);
                ASSERT_LE(n, 1) << "trial " << trial << " pixel " << x << "," << y;
                if (marked) {
                    ASSERT_EQ(n, 1) << "trial " << trial << " pixel " << x << "," << y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace uf
