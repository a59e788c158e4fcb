#include "sky/rise_set.h"

#include <cmath>

#include "numbers/extremum_search.h"

namespace uf {

double altitudeAt(SkyBody body, SiteSky& sky, double julianDayUt) {
    return sky.place(body, julianDayUt).altitudeDeg;
}

double transitNear(SkyBody body, SiteSky& sky, double julianDayUt, bool lower) {
    // Degrees of hour angle per day: the Earth turns 360.9856 degrees a day against the stars;
    // the Sun moves about 0.9856 degrees a day eastward among them, Uranus too little to matter.
    const double rate = body == SkyBody::sun ? 360.0 : 360.9856;
    double t = julianDayUt;
    for (int k = 0; k < 8; ++k) {
        double angle = sky.hourAngleDeg(body, t);
        if (lower) {
            angle = angle < 0 ? angle + 180 : angle - 180;
        }
        const double change = angle / rate;
        t = t - change;
        if (std::fabs(change) < eventToleranceDays / 4) {
            break;
        }
    }
    return t;
}

std::optional<double> altitudeCrossing(SkyBody body, SiteSky& sky, double from, double to,
                                       double altitudeDeg) {
    const auto above = [&](double t) { return altitudeAt(body, sky, t) - altitudeDeg; };
    const double atFrom = above(from);
    const double atTo = above(to);
    if ((atFrom < 0) == (atTo < 0)) {
        return std::nullopt;
    }
    return signChangeBetween(above, from, to, atFrom, eventToleranceDays);
}

}  // namespace uf
