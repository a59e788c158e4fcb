#pragma once
// The colours of the chart's parts, by day and under the night palette. The night palette keeps
// the order of the standard colours' brightness, so the satellites' own colours come out as five
// reds from faint to full; at night every satellite is drawn in the brightest one and told apart
// by its label, while the grid, frame and ring step back to dimmer reds.
#include <cstdint>

#include "chart/chart_view.h"
#include "data/reference_data.h"

namespace uf {

inline constexpr std::int16_t dayFrameColour = 8;         // frame, ticks and grid lines
inline constexpr std::int16_t nightFrameColour = 4;       // red 34 in the night palette
inline constexpr std::int16_t nightRingColour = 8;        // red 68
inline constexpr std::int16_t nightSatelliteColour = 15;  // red 255
inline constexpr std::int16_t dayCompassColour = 7;       // light grey
inline constexpr std::int16_t nightCompassColour = 8;     // red 68

// The colour of satellite i's marker, trail, legend sample and label.
inline std::int16_t satelliteColourOf(const ChartView& chart, const ReferenceData& data, int i) {
    return chart.nightColours ? nightSatelliteColour : data.satellites[i].colour;
}

inline std::int16_t frameColourOf(const ChartView& chart) {
    return chart.nightColours ? nightFrameColour : dayFrameColour;
}

inline std::int16_t ringColourOf(const ChartView& chart) {
    return chart.nightColours ? nightRingColour : chart.ringColour;
}

inline std::int16_t compassColourOf(const ChartView& chart) {
    return chart.nightColours ? nightCompassColour : dayCompassColour;
}

}  // namespace uf
