#pragma once
// The built-in field stars (data/field_stars.h) as catalogue stars, for the chart and for
// identify.
#include <vector>

#include "ephemeris/star_places.h"

namespace uf {

// The built-in Tycho-2 stars as catalogue stars: VT magnitudes, epoch 1991.25, no proper motion.
std::vector<CatalogueStar> builtInStars();

}  // namespace uf
