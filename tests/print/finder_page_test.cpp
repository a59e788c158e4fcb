/*
 * Builds skies from the reference data, lays them out as finder pages and checks the geometry that
 * comes back. skyAt() makes a sky for an instant and an orientation, layoutFinderPage() turns it
 * into a page, and predicted() works out places again from the page's own centre, scale and north
 * direction, so the layout is measured along a second path. One large random test covers labels
 * and positions; the small ones pin down orientation, the mark of a hidden satellite, dot sizes
 * and the JSON text. Each random generator has a fixed seed and is passed on by reference, so a
 * failing case can be repeated.
 */
#include "print/finder_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "chart/orientation.h"
#include "data/constants.h"
#include "ephemeris/planet_geometry.h"
#include "geometry/angles.h"
#include "print/label_placement.h"
#include "sky/satellites_at.h"

namespace uf {
namespace {

// How a test asks for the chart to be turned: a rotation in degrees and two flips. The default has
// north up and east to the left.
struct Orientation {
    double rotation = 0;
    bool southUp = false;
    bool mirrored = false;
};

// The sky of a page at T in the chart's theory, turned as asked, with `stars` random field stars
// within the box.
FinderSky skyAt(const ReferenceData& data, double T, const Orientation& o, double fieldArcsec,
                int stars, std::mt19937& random) {
    FinderSky sky;
    // T counts centuries from J2000: 0.27 is 0.27 * 36525 = 9861.75 days after it.
    sky.julianDayUt = T * daysPerCentury + julianDayJ2000;
    sky.view = startUpView();
    sky.view.rotation = o.rotation;
    sky.view.southUp = o.southUp ? 1 : 0;
    sky.view.mirrored = o.mirrored ? 1 : 0;
    sky.view.planet = computePlanetGeometry(data, T);
    // The half turn is read from the view, so the orientation must be set first. Satellites and
    // stars share this one value, which keeps them in the same chart coordinates.
    const std::int16_t halfTurn = chartHalfTurn(sky.view);
    const SatellitesAtInstant satellites =
        chartTheorySatellitesAt(data, sky.view.planet, T, halfTurn, SatelliteNumbers::all);
    for (int i = 0; i < satelliteCount; ++i) {
        FinderSatellite& s = sky.satellites[i];
        s.name = trimmedName(data.satellites[i].name);
        s.chart = satellites[i].chart;
        // Separation and position angle come from the north-up place and not from s.chart, which
        // gives the tests two separate routes to the same spot.
        const SkyOffset onSky = skyOffsetOfChart(satellites[i].northUp, sky.view.planet.distance);
        s.sepArcsec = separationArcsec(onSky);
        s.paDeg = positionAngleDeg(onSky);
        s.magnitude = satellites[i].magnitude;
    }
    // The stars fill a square centred on the planet: a field of 120 gives offsets from -60 to 60
    // arc seconds each way.
    std::uniform_real_distribution<double> across(-fieldArcsec / 2, fieldArcsec / 2);
    std::uniform_real_distribution<double> magnitude(8, 17);
    for (int k = 0; k < stars; ++k) {
        // Elements in braces are evaluated from left to right, so the two draws have a fixed order
        // and a seed gives the same stars again.
        const SkyOffset offset{across(random), across(random)};
        const ChartOffset chart = chartOffsetOfSky(offset, sky.view.planet.distance, halfTurn);
        sky.stars.push_back({chart.x, chart.y, separationArcsec(offset), positionAngleDeg(offset),
                             magnitude(random)});
    }
    sky.planetMagnitude = 5.7;
    return sky;
}

FinderWords someWords() {
    FinderWords words;
    words.instantUt = "2026-12-22 21:00:00 UT";
    words.theory = "the chart's theory";
    return words;
}

// Where the page's own centre, scale and orientation put an offset on the sky.
PagePoint predicted(const FinderPage& page, double sepArcsec, double paDeg) {
    // Position angle runs from north through east. With north up, 10" at PA 90 gives east 10 and
    // north 0; n is (0, -1) and e is (-1, 0), so the point lies left of the centre, or right of it
    // when mirrored.
    const double east = sepArcsec * std::sin(paDeg * radPerDeg);
    const double north = sepArcsec * std::cos(paDeg * radPerDeg);
    const double theta = page.northUpDeg * radPerDeg;
    const PagePoint n{std::sin(theta), -std::cos(theta)};  // y down the page
    // East is a quarter turn counter-clockwise of north on the page, clockwise when mirrored.
    const PagePoint e = page.mirrored ? PagePoint{-n.y, n.x} : PagePoint{n.y, -n.x};
    return {page.centre.x + page.mmPerArcsec * (east * e.x + north * n.x),
            page.centre.y + page.mmPerArcsec * (east * e.y + north * n.y)};
}

TEST(FinderPage, LabelsNeverOverlapEachOtherADotOrTheDiscOver2000InstantsAndOrientations) {
    const ReferenceData data = loadReferenceData();
    std::mt19937 random(20261222);
    std::uniform_real_distribution<double> century(-0.01, 0.5);  // 1999 to 2050
    std::uniform_real_distribution<double> degrees(0, 360);
    std::uniform_real_distribution<double> zoom(0.35, 2.5);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> starCount(0, 40);
    // Totals over all runs, checked at the end so that the test cannot pass on empty or easy
    // pages. Five satellites on 2000 pages make at most 10000 labels.
    int satellitesPlaced = 0, standingOff = 0;
    for (int run = 0; run < 2000; ++run) {
        const double T = century(random);
        // Every seventh run takes an exact multiple of 90 degrees: run 0 gives 0, run 7 gives 270
        // (7 % 4 is 3), run 14 gives 180 and run 21 gives 90.
        Orientation o;
        // Quarter and half turns exactly now and then: they take the chart's exact paths.
        o.rotation = run % 7 == 0 ? 90.0 * (run % 4) : degrees(random);
        o.southUp = coin(random) == 1;
        o.mirrored = coin(random) == 1;
        // The default field depends on the planet's distance, so this is needed before skyAt()
        // works out the same geometry for itself.
        const double distance = computePlanetGeometry(data, T).distance;
        FinderFrame frame;
        frame.paper = coin(random) == 1 ? Paper::a4 : Paper::letter;
        frame.fieldArcsec = defaultFieldArcsec(data, distance) * zoom(random);
        const FinderSky sky = skyAt(data, T, o, frame.fieldArcsec, starCount(random), random);
        const FinderPage page = layoutFinderPage(sky, someWords(), frame);
        SCOPED_TRACE("T " + std::to_string(T) + " rotation " + std::to_string(o.rotation) +
                     (o.southUp ? " south up" : "") + (o.mirrored ? " mirrored" : "") + " field " +
                     std::to_string(frame.fieldArcsec));
        // Every satellite within the box is named.
        if (page.satellitesLabelled != page.satellitesInBox) {
            // Where everything is, to draw the case again.
            std::string what;
            // This o hides the run's orientation; the trace text above was already built from that
            // one.
            for (const PageObject& o : page.objects)
                what += o.name + " " + std::to_string(o.at.x) + "," + std::to_string(o.at.y) + "\n";
            for (const PageBox& l : page.labels)
                what += "label " + std::to_string(l.left) + "," + std::to_string(l.top) + " " +
                        std::to_string(l.right) + "," + std::to_string(l.bottom) + "\n";
            ADD_FAILURE() << what;
        }
        // ASSERT leaves the test at the first bad page, so the places had to be written out before
        // it.
        ASSERT_EQ(page.satellitesLabelled, page.satellitesInBox);
        satellitesPlaced += page.satellitesLabelled;
        for (std::size_t a = 0; a < page.labels.size(); ++a) {
            const PageBox& box = page.labels[a];
            EXPECT_GE(box.left, page.chartBox.left);
            EXPECT_LE(box.right, page.chartBox.right);
            EXPECT_GE(box.top, page.chartBox.top);
            EXPECT_LE(box.bottom, page.chartBox.bottom);
            for (std::size_t b = a + 1; b < page.labels.size(); ++b)
                ASSERT_FALSE(boxesOverlap(box, page.labels[b], 0)) << a << " and " << b;
            // The comparison is strict: a label that just touches the edge of a dot fails too.
            for (const PageSpot& spot : page.spots)
                ASSERT_GT(distanceToBox(spot.centre, box), spot.radius);
            ASSERT_GT(distanceToBox(page.disc.centre, box), page.disc.radius);
        }
        for (const PageItem& item : page.sheet.items) {
            const PagePath* path = std::get_if<PagePath>(&item);
            // A two-point path of this width is counted as the line to a label that stands off.
            // The width is compared exactly, so a layout that draws these lines with another width
            // leaves the count at 0 and fails the last check.
            if (path != nullptr && path->points.size() == 2 && path->width == 0.15)
                ++standingOff;
        }
        // Every object where the page's own centre, scale and orientation put it.
        for (const PageObject& object : page.objects) {
            const PagePoint p = predicted(page, object.sepArcsec, object.paDeg);
            ASSERT_NEAR(object.at.x, p.x, 1e-6) << object.name;
            ASSERT_NEAR(object.at.y, p.y, 1e-6) << object.name;
        }
    }
    // The runs reach the cases that matter: crowded charts whose labels stand off.
    EXPECT_GT(satellitesPlaced, 6000);
    EXPECT_GT(standingOff, 50);
}

TEST(FinderPage, NorthAndScaleFollowTheOrientation) {
    const ReferenceData data = loadReferenceData();
    std::mt19937 random(1);
    struct Case {
        Orientation o;
        // Worked cases: 30 with south up is 30 + 180 = 210; 30 mirrored is 360 - 30 = 330; 270
        // with both is 270 + 180 = 450, or 90, which the mirror turns into 270.
        double northUp;
    };
    // North's direction on the page, clockwise from up: a turn of the chart by R (the position
    // angle R up) puts north R clockwise of up; a mirror reflects it.
    for (const Case& c :
         {Case{{0, false, false}, 0}, Case{{0, true, false}, 180}, Case{{90, false, false}, 90},
          Case{{30, false, false}, 30}, Case{{30, false, true}, 330}, Case{{30, true, false}, 210},
          Case{{270, true, true}, 270}}) {
        FinderFrame frame;
        frame.fieldArcsec = 120;
        const FinderPage page =
            layoutFinderPage(skyAt(data, 0.27, c.o, 120, 0, random), someWords(), frame);
        // The remainder brings the difference into -180 to 180, so -30 and 330, or 359.9999999999
        // and 0, count as the same direction.
        EXPECT_NEAR(std::remainder(page.northUpDeg - c.northUp, 360), 0, 1e-9) << c.o.rotation;
        EXPECT_EQ(page.mirrored, c.o.mirrored);
        // The field spans 186 mm of paper, 1.55 mm an arc second here, however the chart is
        // turned.
        EXPECT_DOUBLE_EQ(page.mmPerArcsec, 186.0 / 120);
    }
}

TEST(FinderPage, ASatelliteBehindTheDiscIsAnOpenCircleNamedSo) {
    const ReferenceData data = loadReferenceData();
    std::mt19937 random(3);
    FinderSky sky = skyAt(data, 0.27, {}, 60, 0, random);
    // Ariel just behind the disc's centre, Miranda just in front of it.
    sky.satellites[0].chart = ChartOffset{-1, 0.3, 0.2};
    // The sign of the third coordinate decides: +0.2 is behind the disc, -0.2 in front. The
    // separation and angle of both satellites still describe their real places, so this test must
    // not compare them with the page.
    sky.satellites[4].chart = ChartOffset{1, -0.3, -0.2};
    FinderFrame frame;
    frame.fieldArcsec = 60;
    const FinderPage page = layoutFinderPage(sky, someWords(), frame);
    int open = 0, filled = 0;
    for (const PageItem& item : page.sheet.items) {
        const PageCircle* mark = std::get_if<PageCircle>(&item);
        if (mark == nullptr || std::hypot(mark->centre.x - page.centre.x,
                                          mark->centre.y - page.centre.y) > page.disc.radius)
            continue;
        (mark->fill == Ink::white ? open : filled) += 1;
    }
    // Exactly two circles may be centred within the disc, one white and one not; a further circle
    // drawn there would fail one of the counts.
    EXPECT_EQ(open, 1);
    EXPECT_EQ(filled, 1);
    bool named = false;
    for (const PageItem& item : page.sheet.items) {
        const PageText* text = std::get_if<PageText>(&item);
        named = named || (text != nullptr && text->text == "Ariel (behind)");
    }
    EXPECT_TRUE(named);
    EXPECT_EQ(page.satellitesLabelled, page.satellitesInBox);
}

TEST(FinderPage, DotsGrowWithBrightness) {
    // The radius stops shrinking at 0.4 mm: magnitudes 16.5 and 20 give the same dot.
    EXPECT_DOUBLE_EQ(dotRadiusMm(16.5), 0.4);
    EXPECT_DOUBLE_EQ(dotRadiusMm(20), 0.4);
    EXPECT_DOUBLE_EQ(dotRadiusMm(5), 2.0);
    EXPECT_GT(dotRadiusMm(13.7), dotRadiusMm(14.2));
    // A magnitude that is not a number gets the smallest dot, not a radius that is NaN as well.
    EXPECT_DOUBLE_EQ(dotRadiusMm(NAN), 0.4);
}

TEST(FinderPage, GeometryJsonHasTheFieldsOfThePage) {
    FinderPage page;
    // The page is filled by hand, without a layout. This day is 2026-12-22 21:00, 9852.375 days
    // after J2000, and its fraction is exact in binary.
    page.julianDayUt = 2461397.375;
    page.centre = {105, 135.5};
    page.mmPerArcsec = 0.1;
    page.northUpDeg = 30;
    page.mirrored = true;
    page.objects.push_back({"Ariel", "satellite", {1.5, 2}, 14.25, 225.5, 14.2});
    // The whole text is compared, so the order of the fields and the short form of the numbers
    // (105, not 105.0) are part of what is kept.
    EXPECT_EQ(pageGeometryJson(page),
              "{\"instant_jd_ut\":2461397.375,\"chart_centre_mm\":[105,135.5],\"mm_per_arcsec\":"
              "0.1,\"north_up_deg\":30,\"mirrored\":true,\"objects\":[{\"name\":\"Ariel\","
              "\"kind\":\"satellite\",\"x_mm\":1.5,\"y_mm\":2,\"sep_arcsec\":14.25,\"pa_deg\":"
              "225.5,\"mag\":14.2}]}");
}

}  // namespace
}  // namespace uf
