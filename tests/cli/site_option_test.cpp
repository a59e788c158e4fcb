// --site LAT,LON[,HEIGHT_M]: the sites it reads, the edges of its ranges, and the reasons it
// gives for the rest.
#include "cli/site_option.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace uf {
namespace {

TEST(SiteOption, SitesEdgesAndReasons) {
    struct Case {
        std::string text;
        std::optional<Site> site;  // nothing: refused with `problem`
        std::string problem;
    };
    const std::string form = "is not LAT,LON or LAT,LON,HEIGHT_M";
    const std::vector<Case> cases = {
        {"52.1,4.5", Site{52.1, 4.5, 0}, ""},
        {"-33.9,18.4,30", Site{-33.9, 18.4, 30}, ""},
        {"+19.8,-155.5,4200", Site{19.8, -155.5, 4200}, ""},
        {"90,-180,-500", Site{90, -180, -500}, ""},  // every lower or upper edge is inside
        {"-90,180,10000", Site{-90, 180, 10000}, ""},
        {"0,360", Site{0, 0, 0}, ""},  // east longitudes past 180 come round
        {"10,200.5", Site{10, -159.5, 0}, ""},
        {"1e-400,0", Site{0, 0, 0}, ""},  // as every option reads a number
        {"52.1", std::nullopt, form},
        {"", std::nullopt, form},
        {"1,2,3,4", std::nullopt, form},
        {"52.1,", std::nullopt, form + ": '' is not a number"},
        {"52.1, 4.5", std::nullopt, form + ": ' 4.5' is not a number"},
        {"nan,0", std::nullopt, form + ": 'nan' is not a number"},
        {"0,1e400", std::nullopt, form + ": '1e400' is not a number"},
        {"90.000001,0", std::nullopt, "has a latitude outside -90 to 90 degrees"},
        {"0,-180.5", std::nullopt, "has a longitude outside -180 to 360 degrees"},
        {"0,360.5", std::nullopt, "has a longitude outside -180 to 360 degrees"},
        {"0,0,-501", std::nullopt, "has a height outside -500 to 10000 metres"},
        {"0,0,10000.5", std::nullopt, "has a height outside -500 to 10000 metres"},
    };
    for (const Case& c : cases) {
        std::string problem;
        const std::optional<Site> site = parseSite(c.text, problem);
        ASSERT_EQ(site.has_value(), c.site.has_value()) << c.text << ": " << problem;
        if (site) {
            EXPECT_EQ(site->latitudeDeg, c.site->latitudeDeg) << c.text;
            EXPECT_EQ(site->longitudeDeg, c.site->longitudeDeg) << c.text;
            EXPECT_EQ(site->heightM, c.site->heightM) << c.text;
        } else {
            EXPECT_EQ(problem, c.problem) << c.text;
        }
    }
}

}  // namespace
}  // namespace uf
