// The state JSON keeps infinities and NaN, as the strings "Infinity", "-Infinity" and "NaN".
#include "interactive/state_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "chart_run_harness.h"
#include "interactive/start_up.h"

namespace uf {
namespace {

// JSON has no literal for infinity or NaN, so the dump must still parse with strings in their
// place.
TEST(StateJson, NumbersThatAreNotFiniteAreStrings) {
    const double infinity = std::numeric_limits<double>::infinity();
    AppState state = startUpState();
    state.view.scale = infinity;
    state.stepCenturies = -infinity;
    state.view.planet.distance = std::nan("");
    // The sign of a NaN is dropped: this one also reads "NaN".
    state.view.satellites[4].depth = -std::nan("");
    // Close to the largest double, about 1.8e308, but finite, so it must stay a number.
    state.julianDay = 1e308;
    const nlohmann::json json = nlohmann::json::parse(stateJson(state, loadReferenceData()));
    EXPECT_EQ(json["scale"], "Infinity");
    EXPECT_EQ(json["stepCenturies"], "-Infinity");
    EXPECT_EQ(json["planet"]["distance"], "NaN");
    EXPECT_EQ(json["moons"][4]["depth"], "NaN");
    EXPECT_EQ(json["julianDay"].get<double>(), 1e308);
    EXPECT_EQ(json["moons"][4]["name"], "Miranda");
    EXPECT_EQ(json["southUp"], 0);
}

// Here the infinity comes from key presses. Doubles end just under 2^1024, so 1100 doublings of
// the scale go past that from any ordinary start.
TEST(StateJson, ElevenHundredZoomsGiveAnInfiniteScale) {
    testing::ChartHarness h;
    h.enterDate("12,22,2026", "21", "1");
    for (int k = 0; k < 1100; ++k)
        h.keys.push("Z");
    h.run_();
    const nlohmann::json json = nlohmann::json::parse(stateJson(h.state, h.data));
    EXPECT_EQ(json["scale"], "Infinity");
}

}  // namespace
}  // namespace uf
