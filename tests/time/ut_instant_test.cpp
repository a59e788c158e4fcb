// Instants of Universal Time to the millisecond: the forms read and those refused.
#include "time/ut_instant.h"

#include <gtest/gtest.h>

#include <cmath>

namespace uf {
namespace {

TEST(UtInstant, TheFormsToTheMillisecond) {
    // 2026-12-26 0 h UT is JD 2461400.5.
    const struct {
        const char* text;
        // Counted from 0 h of the same day: 21:30:15.123 is 77415 seconds and 123 ms, or 77415123.
        double millisecondsAfterMidnight;
    } cases[] = {
        {"2026-12-26", 0},
        {"2026-12-26Z", 0},
        {"2026-12-26T21:30", (21 * 60 + 30) * 60000.0},
        {"2026-12-26T21:30:15", ((21 * 60 + 30) * 60 + 15) * 1000.0},
        {"2026-12-26T21:30:15.5", ((21 * 60 + 30) * 60 + 15) * 1000.0 + 500},
        {"2026-12-26T21:30:15.123Z", ((21 * 60 + 30) * 60 + 15) * 1000.0 + 123},
        {"2026-12-26T23:59:59.999", 86399999},
    };
    for (const auto& c : cases) {
        const std::optional<double> jd = parseUtInstant(c.text);
        // Must stop here on a refusal, since the next line dereferences the optional.
        ASSERT_TRUE(jd) << c.text;
        // Doubles near this Julian day are about 0.04 ms apart, so exact equality cannot be asked;
        // 0.05 ms still tells neighbouring milliseconds apart.
        EXPECT_NEAR((*jd - 2461400.5) * 86400000, c.millisecondsAfterMidnight, 0.05) << c.text;
    }
}

// A refusal is an empty optional without a reason. The word now is refused here, though
// readWrittenDate takes it.
TEST(UtInstant, RefusesWhatIsNotAnInstant) {
    for (const char* text :
         {"", "now", "2026-12-26T", "2026-12-26T21", "2026-12-26T21:30.5", "2026-12-26T21:30:15.",
          "2026-12-26T21:30:15.1234", "2026-12-26T21:30:15.1x", "2026-02-30", "2026-12-26T24:00",
          "2026-12-26 21:30", "2026-12-26ZZ"})
        EXPECT_FALSE(parseUtInstant(text)) << text;
}

}  // namespace
}  // namespace uf
