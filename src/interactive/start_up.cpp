#include "interactive/start_up.h"

#include "data/constants.h"

namespace uf {

AppState startUpState() {
    AppState state;
    state.view.pi = chartPi;
    state.degToRad = degToRad;
    state.twoPi = twoPi;
    state.view.scale = defaultScale;
    state.defaultScale = defaultScale;
    state.obliquity = obliquity;
    state.view.ringColour = ringColour;
    state.view.orientationText = {orientationText[0], orientationText[1]};
    state.view.uranusSemiDiameter = uranusSemiDiameter;
    state.view.ringRadius = ringRadius;
    state.view.polarRatio = polarRatio;
    state.view.telescopeFocalLength = defaultTelescopeFocalLength;
    placeChartBox(state.view.frame);
    state.poleRA = poleRA;
    state.poleDec = poleDec;
    state.theoryPoleRA = theoryPoleRA;
    state.theoryPoleDec = theoryPoleDec;
    return state;
}

}  // namespace uf
