// Field stars in the running chart: a star at a satellite's place from an independent ephemeris
// (PyEphem) lands on that satellite's pixel, and a long animation with stars drifting through
// the field and the satellites crossing them leaves the background clean.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "chart/markers.h"
#include "chart/star_marks.h"
#include "console/console.h"
#include "doubles/key_queue.h"
#include "ephemeris/star_file.h"
#include "interactive/animation.h"
#include "interactive/chart_records.h"
#include "interactive/star_field.h"
#include "interactive/start_request.h"
#include "interactive/start_up.h"
#include "platform/star_file_input.h"
#include "sky/planet_place.h"

namespace uf {
namespace {

struct StarRun {
    ReferenceData data = loadReferenceData();
    AppState state = startUpState();
    KeyQueue keys;  // none: the passes are driven by the test, which never polls
    Console console{keys};
    ChartRun run{console, state, data};

    // The precise chart with stars at the Julian Day, 1 h step; the full recompute done.
    StarRun(double julianDay, std::vector<CatalogueStar> own, std::int16_t southUp = 0,
            double rotation = 0, std::int16_t mirrored = 0) {
        StartRequest request;
        request.byJulianDay = true;
        request.julianDay = julianDay;
        request.southUp = southUp;
        state.view.rotation = rotation;
        state.view.mirrored = mirrored;
        startAtRequest(console, state, request);
        std::vector<CatalogueStar> catalogue = builtInStars();
        catalogue.insert(catalogue.end(), own.begin(), own.end());
        state.stars = buildStarIndex(starDirections(catalogue));
        state.precise = true;
        state.view.precise = 1;
        state.view.starsShown = true;
        fullRecompute(run);
    }
    // One pass and the marker hand-over of the key step.
    void pass() {
        animationPass(run);
        handOverSatellitePlots(state.view);
    }
};

TEST(StarRun, AStarAtASatellitesPlaceLandsOnItsPixel) {
    std::vector<CatalogueStar> places;
    std::string error;
    ASSERT_TRUE(readStarFile(std::string(URANUS_TEST_DATA_DIR) + "/stars/satellite-places.csv",
                             places, error))
        << error;
    // The fixture's rows: jd, satellite, ra, dec, mag; the reader takes ra, dec, mag, in file
    // order, five satellites at each of three instants.
    const double instants[] = {2452875.625, 2460999.5, 2462930.75};
    ASSERT_EQ(places.size(), 15u);
    // North up, zoomed in twice, south up, and turned by 30 degrees in a star diagonal.
    struct View {
        double zoom;
        std::int16_t southUp;
        double rotation;
        std::int16_t mirrored;
    };
    const View views[] = {{1, 0, 0, 0}, {4, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 30, 1}};
    for (int n = 0; n < 3; ++n) {
        for (const View& v : views) {
            const double zoom = v.zoom;
            const std::vector<CatalogueStar> five(places.begin() + 5 * n,
                                                  places.begin() + 5 * n + 5);
            StarRun chart(instants[n], five, v.southUp, v.rotation, v.mirrored);
            chart.state.view.scale = chart.state.defaultScale * zoom;
            chart.pass();  // at the instant itself: the full recompute stepped back once
            ASSERT_EQ(chart.state.julianDay, instants[n]);
            const ChartView& view = chart.state.view;
            int onChart = 0;
            for (int i = 0; i < satelliteCount; ++i) {
                const SatellitePlot& marker = view.plots[i];
                const StarPlot* star = nullptr;
                for (const StarPlot& s : view.stars) {
                    const EquatorialPlace place = equatorialPlaceOf(s.direction);
                    if (std::fabs(place.raDeg - five[i].raDeg) < 1e-9 &&
                        std::fabs(place.decDeg - five[i].decDeg) < 1e-9)
                        star = &s;
                }
                if (marker.currentX == 0 && marker.currentY == 0)
                    continue;  // off the chart at this zoom
                ASSERT_NE(star, nullptr) << instants[n] << " satellite " << i;
                if (!star->drawn)
                    continue;  // behind the disc, as the satellite may be
                ++onChart;
                // One pixel is some 0.3" at the default scale: the two theories' difference.
                const int within = static_cast<int>(zoom);
                EXPECT_LE(std::abs(star->pixelX - marker.currentX), within)
                    << instants[n] << " satellite " << i << " zoom " << zoom << " turn "
                    << v.rotation;
                EXPECT_LE(std::abs(star->pixelY - marker.currentY), within)
                    << instants[n] << " satellite " << i << " zoom " << zoom << " turn "
                    << v.rotation;
            }
            EXPECT_GE(onChart, 2) << instants[n];
        }
    }
}

// A deterministic scatter of faint stars along the planet's path over the run.
std::vector<CatalogueStar> starsAlongThePath(double firstJd, double lastJd, int count) {
    const PrecisePlanet first = precisePlanetAt((firstJd - 2451545) / 36525);
    const PrecisePlanet last = precisePlanetAt((lastJd - 2451545) / 36525);
    std::vector<CatalogueStar> stars;
    unsigned state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return ((state >> 8) & 0xFFFF) / 65536.0;
    };
    for (int k = 0; k < count; ++k) {
        const double f = next() * 1.2 - 0.1;
        CatalogueStar star;
        star.raDeg = first.geometry.raDeg + f * (last.geometry.raDeg - first.geometry.raDeg) +
                     (next() - 0.5) * 0.02;
        star.decDeg = first.geometry.decDeg + f * (last.geometry.decDeg - first.geometry.decDeg) +
                      (next() - 0.5) * 0.012;
        star.magnitude = 8 + 9 * next();
        stars.push_back(star);
    }
    return stars;
}

TEST(StarRun, ALongAnimationLeavesTheBackgroundClean) {
    // From the opposition of 2025 November: the planet moves some 6" an hour, the stars 20
    // pixels a pass; a zoom out after 120 passes.
    const double start = 2460999.5;
    StarRun chart(start, starsAlongThePath(start, start + 300 / 24.0, 1500));
    AppState& s = chart.state;
    Raster clean = chart.console.raster();
    int crossesSeen = 0;
    for (int n = 0; n < 300; ++n) {
        if (n == 120) {
            s.view.scale = s.view.scale / 2;
            resetSatellitePlots(s.view);
            zoomRedraw(chart.run);
            clean = chart.console.raster();
        }
        chart.pass();
        for (const StarPlot& star : s.view.stars)
            crossesSeen += star.drawn ? 1 : 0;
    }
    EXPECT_GT(crossesSeen, 3000);
    // Inside the frame every pixel is the clean chart's, or an arm of a star drawn by the last
    // pass, or a satellite's marker of the last pass.
    std::map<int, int> expected;
    for (const StarPlot& star : s.view.stars) {
        if (!star.drawn)
            continue;
        for (int k = 1; k <= starArm(star.magnitude); ++k)
            for (const auto& [dx, dy] : {std::pair{k, 0}, {-k, 0}, {0, k}, {0, -k}})
                expected[(star.pixelY + dy) * screenWidth + star.pixelX + dx] = starColour;
    }
    for (const SatellitePlot& plot : s.view.plots)
        expected[plot.currentY * screenWidth + plot.currentX] = -1;
    const ChartFrame& f = s.view.frame;
    for (int y = f.top + 1; y < f.bottom; ++y) {
        for (int x = f.left + 1; x < f.right; ++x) {
            const int i = y * screenWidth + x;
            const int now = chart.console.raster()[i];
            if (now == clean[i])
                continue;
            const auto it = expected.find(i);
            ASSERT_TRUE(it != expected.end()) << "left behind at " << x << "," << y << ": colour "
                                              << now << " over " << int(clean[i]);
            if (it->second == starColour) {
                EXPECT_EQ(clean[i], 0) << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace uf
