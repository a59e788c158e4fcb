// Which values of TZ name a zone the C library can use.
#include "platform/time_zone.h"

#include <gtest/gtest.h>

namespace uf {
namespace {

TEST(TimeZone, ZoneFilesAndPosixRulesAreUsableOtherNamesAreNot) {
    struct Case {
        const char* tz;
        bool usable;
    };
    const Case cases[] = {
        {nullptr, true},
        {"", true},
        {"UTC0", true},
        {"CET-1CEST,M3.5.0,M10.5.0/3", true},
        {"<+0530>-5:30", true},
        {"XYZ-24", true},
        {"Nowhere/Atlantis", false},
        {":Nowhere/Atlantis", false},
        {"Foo", false},
        {"/nonexistent/zone", false},
        {"AB-1", false},
        {"<>1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timeZoneUsable(c.tz), c.usable) << (c.tz != nullptr ? c.tz : "(unset)");
    // The zone database where Debian's tzdata puts it, when it is installed.
    if (timeZoneUsable("/usr/share/zoneinfo/Europe/Amsterdam")) {
        EXPECT_TRUE(timeZoneUsable("Europe/Amsterdam"));
        EXPECT_TRUE(timeZoneUsable(":Europe/Amsterdam"));
    }
}

}  // namespace
}  // namespace uf
