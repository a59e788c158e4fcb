// The web page's stand-ins for the sky's uses of libnova (VSOP87, dynamical time, the Sun's
// size) and ERFA (precession, leap seconds, apparent places, the horizon), which have no web
// build. The page refuses the options that need them (web_main.cpp), so none is ever called; if
// one were, it says so instead of computing a wrong sky.
#include <stdexcept>

#include "sky/delta_t.h"
#include "sky/heliocentric.h"
#include "sky/sun_and_site.h"

namespace uf {
namespace {

[[noreturn]] void notInThePage() {
    throw std::logic_error("the web page has no VSOP87 (libnova) and ERFA: no precise sky");
}

}  // namespace

Vec3 heliocentricEquatorial(SolarSystemBody, double) {
    notInThePage();
}
Vec3 meanPoleOfDate(double) {
    notInThePage();
}
double ttMinusUtSeconds(double) {
    notInThePage();
}
double terrestrialJulianDay(double) {
    notInThePage();
}
HorizontalPlace horizontalPlace(SkyBody, const Site&, double) {
    notInThePage();
}
double hourAngleDeg(SkyBody, const Site&, double) {
    notInThePage();
}
double parallacticAngleDeg(double, double, const Site&, double) {
    notInThePage();
}
struct SiteSky::Cache {};
SiteSky::SiteSky(const Site& site) : site_(site) {
    notInThePage();
}
SiteSky::~SiteSky() = default;
HorizontalPlace SiteSky::place(SkyBody, double) {
    notInThePage();
}
double SiteSky::hourAngleDeg(SkyBody, double) {
    notInThePage();
}
double sunUranusElongationDeg(double) {
    notInThePage();
}
double sunSemiDiameterDeg(double) {
    notInThePage();
}
double horizonDipDeg(double) {
    notInThePage();
}
double risingAltitudeDeg(SkyBody, double, double) {
    notInThePage();
}
MoonSky::MoonSky(double) {
    notInThePage();
}
MoonSeen MoonSky::at(const Site&, double) const {
    notInThePage();
}
double moonIlluminatedFraction(double) {
    notInThePage();
}
double angleBetweenDeg(const HorizontalPlace&, const HorizontalPlace&) {
    notInThePage();
}

}  // namespace uf
