/*
 * Fills a fresh view from the reference constants; placeChartBox sets only the box's edges, so the
 * frame's centre and aspect are still 0 on return.
 */
#include "chart/chart_view.h"

#include "data/constants.h"

namespace uf {

ChartView startUpView() {
    ChartView view;
    view.scale = defaultScale;
    view.ringColour = ringColour;
    view.orientationText = {orientationText[0], orientationText[1]};
    view.uranusSemiDiameter = uranusSemiDiameter;
    view.ringRadius = ringRadius;
    view.polarRatio = polarRatio;
    view.telescopeFocalLength = defaultTelescopeFocalLength;
    placeChartBox(view.frame);
    return view;
}

}  // namespace uf
