/*
 * Builds the state a run begins with from the program's constants; fields not set here keep what
 * AppState itself gives them.
 */
#include "app/start_up.h"

#include "data/constants.h"

namespace uf {

AppState startUpState() {
    AppState state;
    state.pi = pi;
    state.degToRad = degToRad;
    state.twoPi = twoPi;
    state.scale = defaultScale;
    state.defaultScale = defaultScale;
    state.obliquity = obliquity;
    state.ringColour = ringColour;
    state.orientationText = {orientationText[0], orientationText[1]};
    state.uranusSemiDiameter = uranusSemiDiameter;
    state.ringRadius = ringRadius;
    state.polarRatio = polarRatio;
    // The edges of the plot box in pixels, 448 across and 320 down; placeStars reads them to
    // choose its stars.
    state.frame.left = 191;
    state.frame.right = 639;
    state.frame.top = 80;
    state.frame.bottom = 400;
    state.poleRA = poleRA;
    state.poleDec = poleDec;
    state.theoryPoleRA = theoryPoleRA;
    state.theoryPoleDec = theoryPoleDec;
    return state;
}

}  // namespace uf
