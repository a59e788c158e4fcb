/*
 * Builds the state a run begins with: the view comes from startUpView, the angle, scale and pole
 * constants are copied in beside it, and the other fields keep AppState's defaults.
 */
#include "interactive/start_up.h"

#include "data/constants.h"
#include "ephemeris/satellite_theory.h"
#include "geometry/angles.h"

namespace uf {

AppState startUpState() {
    AppState state;
    state.view = startUpView();
    state.degToRad = degToRad;
    state.twoPi = twoPi;
    state.defaultScale = defaultScale;
    state.obliquity = obliquity;
    state.poleRA = poleRA;
    state.poleDec = poleDec;
    state.theoryPoleRA = theoryPoleRA;
    state.theoryPoleDec = theoryPoleDec;
    return state;
}

}  // namespace uf
