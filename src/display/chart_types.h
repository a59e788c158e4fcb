#pragma once
// The records of the chart that live in the application state.
#include <cstdint>

namespace uf {

// The plot box (pixels, inclusive), the planet's centre and the vertical aspect.
struct ChartFrame {
    std::int16_t left = 0;    // 191
    std::int16_t right = 0;   // 639
    std::int16_t top = 0;     // 80
    std::int16_t bottom = 0;  // 400
    double centreX = 0;       // 416.0, pixel column of the planet's centre
    double centreY = 0;       // 240.0, pixel row of the planet's centre
    double yAspect = 0;       // 1.0, applied to every vertical offset
};

// One satellite's marker on the screen.
struct MoonPlot {
    std::int16_t previousX = 0;  // marker of the previous pass; (0, 0) after a reset
    std::int16_t previousY = 0;
    std::int16_t currentX = 0;  // marker of this pass; (0, 0) when off the chart
    std::int16_t currentY = 0;
    std::int16_t savedColour = 0;  // colour under the current marker before it was drawn
};

}  // namespace uf
