// The observer's star catalogue: columns found by name, proper motions, and the one-line errors
// that name the file and the line.
#include "ephemeris/star_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numbers/decimal_conversion.h"
#include "platform/star_file_input.h"

namespace uf {
namespace {

std::vector<CatalogueStar> parsed(const std::string& text) {
    std::vector<CatalogueStar> stars;
    std::string error;
    EXPECT_TRUE(parseStarCsv(text, "stars.csv", stars, error)) << error;
    return stars;
}

std::string errorOf(const std::string& text) {
    std::vector<CatalogueStar> stars;
    std::string error;
    EXPECT_FALSE(parseStarCsv(text, "stars.csv", stars, error));
    return error;
}

TEST(StarFile, GaiaConeSearchWithProperMotionsAndEpochs) {
    // As the Gaia archive writes it: quoted names, upper case here, fields in any order, a
    // two-parameter source with no proper motion, a source with no G magnitude.
    const auto stars = parsed(
        "\xEF\xBB\xBF\"SOURCE_ID\",\"REF_EPOCH\",\"RA\",\"DEC\",\"PMRA\",\"PMDEC\","
        "\"PHOT_G_MEAN_MAG\"\r\n"
        "66,2016.0,56.9737,19.7568,12.5,-3.25,16.125\r\n"
        "67,2015.5,56.98,+19.75,,,15.5\r\n"
        "68,2016.0,56.99,19.74,1,1,\r\n"
        "69,,1e1,-5E-1,0,0,9\r\n");
    ASSERT_EQ(stars.size(), 3u);
    EXPECT_EQ(stars[0].raDeg, 56.9737);
    EXPECT_EQ(stars[0].decDeg, 19.7568);
    EXPECT_EQ(stars[0].magnitude, 16.125);
    EXPECT_EQ(stars[0].pmRaMasPerYear, 12.5);
    EXPECT_EQ(stars[0].pmDecMasPerYear, -3.25);
    EXPECT_EQ(stars[0].epochYear, 2016.0);
    EXPECT_EQ(stars[1].decDeg, 19.75);
    EXPECT_EQ(stars[1].pmRaMasPerYear, 0);
    EXPECT_EQ(stars[1].pmDecMasPerYear, 0);
    EXPECT_EQ(stars[1].epochYear, 2015.5);
    EXPECT_EQ(stars[2].raDeg, 10);
    EXPECT_EQ(stars[2].decDeg, -0.5);
    EXPECT_EQ(stars[2].epochYear, 2016.0);  // an empty epoch is the default
}

TEST(StarFile, VizierGaiaDr3WithPmDeAndEpoch) {
    // VizieR's export of I/355/gaiadr3: the declination's motion is pmDE, the epoch Epoch.
    const auto stars = parsed(
        "RA_ICRS,DE_ICRS,pmRA,pmDE,Gmag,Epoch\n"
        "56.9737,19.7568,12.5,-3.25,16.125,2016.0\n"
        "56.98,19.75,,,15.5,\n");
    ASSERT_EQ(stars.size(), 2u);
    EXPECT_EQ(stars[0].pmRaMasPerYear, 12.5);
    EXPECT_EQ(stars[0].pmDecMasPerYear, -3.25);
    EXPECT_EQ(stars[0].epochYear, 2016.0);
    EXPECT_EQ(stars[1].pmDecMasPerYear, 0);
    EXPECT_EQ(stars[1].epochYear, 2016.0);
    // The same without an epoch column.
    ASSERT_EQ(parsed("RA_ICRS,DE_ICRS,pmRA,pmDE,Gmag\n1,2,3,4,5\n").size(), 1u);
}

TEST(StarFile, ImplausibleEpochsAndProperMotionsAreRefused) {
    struct Case {
        const char* text;
        const char* error;  // "" when the file is read
    };
    const Case cases[] = {
        {"ra,dec,mag,ref_epoch\n1,2,3,20160\n",
         "stars.csv line 2: ref_epoch \"20160\" is not a catalogue epoch (a Julian year from "
         "1000 to 3000)"},
        {"ra,dec,mag,Epoch\n1,2,3,999.9\n",
         "stars.csv line 2: epoch \"999.9\" is not a catalogue epoch (a Julian year from 1000 "
         "to 3000)"},
        {"ra,dec,mag,ref_epoch\n1,2,3,1000\n1,2,3,3000\n", ""},
        {"ra,dec,mag,pmra,pmdec\n1,2,3,-802.8,10362.5\n", ""},  // Barnard's star
        {"ra,dec,mag,pmra,pmdec\n1,2,3,15000,15000\n",
         "stars.csv line 2: pmra \"15000\" and pmdec \"15000\" are faster than any star (at "
         "most 20000 mas/yr)"},
        {"ra,dec,mag,pmra,pmde\n1,2,3,,1e300\n",
         "stars.csv line 2: pmra \"\" and pmde \"1e300\" are faster than any star (at most "
         "20000 mas/yr)"},
    };
    for (const Case& c : cases) {
        std::vector<CatalogueStar> stars;
        std::string error;
        EXPECT_EQ(parseStarCsv(c.text, "stars.csv", stars, error), c.error[0] == '\0') << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(StarFile, NumbersReadAsTheCommandLineReadsThem) {
    // One decimal reader: a proper motion below the smallest subnormal is the nearest double
    // (zero of its sign) there as in --step-hours, and a number beyond the doubles is an error.
    const auto stars = parsed("ra,dec,mag,pmra,pmdec\n1,2,3,1e-400,-1e-400\n");
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(stars[0].pmRaMasPerYear, 0);
    EXPECT_FALSE(std::signbit(stars[0].pmRaMasPerYear));
    EXPECT_TRUE(std::signbit(stars[0].pmDecMasPerYear));
    EXPECT_EQ(parseFiniteNumber("1e-400"), 0.0);
    EXPECT_NE(errorOf("ra,dec,mag,pmra\n1,2,3,1e400\n"), "");
}

TEST(StarFile, PlacesAtJ2000AreOfTheEpoch2000) {
    // VizieR's RAJ2000/DEJ2000 are carried to 2000.0; its Epoch column (2016.0 for Gaia DR3) is
    // that of RA_ICRS/DE_ICRS, so it does not date them.
    const auto j2000 = parsed("RAJ2000,DEJ2000,pmRA,pmDE,Gmag,Epoch\n1,2,100,-50,15,2016.0\n");
    ASSERT_EQ(j2000.size(), 1u);
    EXPECT_EQ(j2000[0].epochYear, 2000.0);
    // With both pairs the ICRS places come first, and the epoch column dates them.
    const auto both = parsed(
        "RAJ2000,DEJ2000,RA_ICRS,DE_ICRS,pmRA,pmDE,Gmag,Epoch\n"
        "1,2,1.001,2.001,100,-50,15,2016.0\n");
    ASSERT_EQ(both.size(), 1u);
    EXPECT_EQ(both[0].raDeg, 1.001);
    EXPECT_EQ(both[0].epochYear, 2016.0);
    EXPECT_EQ(parsed("ra,dec,mag\n1,2,3\n")[0].epochYear, 2016.0);
}

TEST(StarFile, OtherCataloguesNamesAndTheMagnitudeOrder) {
    struct Case {
        const char* text;
        double ra, dec, mag;
    };
    const Case cases[] = {
        // VizieR: RAJ2000, DEJ2000, Vmag; comment lines and blank lines are skipped.
        {"# VizieR\n\nRAJ2000,DEJ2000,Vmag\n 1.5 , -2.25 , 11\n", 1.5, -2.25, 11},
        {"ra_icrs;x,DE_ICRS,Gmag,ra_icrs\n1,2,3,4\n", 4, 2, 3},
        // phot_g_mean_mag comes before mag, whatever the column order.
        {"mag,dec,ra,phot_g_mean_mag\n7,2,1,16\n", 1, 2, 16},
        {"vtmag,vmag,dec,ra\n9,8,2,1\n", 1, 2, 8},
        {"ra,dec,mag,note\n1,2,3,\"a, \"\"b\"\"\"\n", 1, 2, 3},
    };
    for (const Case& c : cases) {
        const auto stars = parsed(c.text);
        ASSERT_EQ(stars.size(), 1u) << c.text;
        EXPECT_EQ(stars[0].raDeg, c.ra) << c.text;
        EXPECT_EQ(stars[0].decDeg, c.dec) << c.text;
        EXPECT_EQ(stars[0].magnitude, c.mag) << c.text;
        EXPECT_EQ(stars[0].pmRaMasPerYear, 0) << c.text;
    }
    EXPECT_TRUE(parsed("ra,dec,mag\n").empty());
}

TEST(StarFile, ABadFileNamesTheLineAndTheProblem) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "stars.csv line 1: no header line"},
        {"# only a comment\n", "stars.csv line 1: no header line"},
        {"x,dec,mag\n",
         "stars.csv line 1: no right ascension column (ra, ra_icrs or raj2000) in "
         "the header"},
        {"ra,de,mag\n",
         "stars.csv line 1: no declination column (dec, de_icrs or dej2000) in the "
         "header"},
        {"ra,dec,bmag\n",
         "stars.csv line 1: no magnitude column (phot_g_mean_mag, gmag, mag, vmag "
         "or vtmag) in the header"},
        {"ra,dec,mag,pmra\n", "stars.csv line 1: a proper motion needs both pmra and pmdec"},
        {"ra,dec,mag\n1,2,3\n\n# c\n1,2\n", "stars.csv line 5: 2 fields, the header has 3"},
        {"ra,dec,mag\n1,2,3,4\n", "stars.csv line 2: 4 fields, the header has 3"},
        {"ra,dec,mag\r\n1,abc,3\r\n", "stars.csv line 2: dec \"abc\" is not a number"},
        {"ra,dec,mag\n,2,3\n", "stars.csv line 2: ra \"\" is not a number"},
        {"ra,dec,mag\n1,2,nan\n", "stars.csv line 2: mag \"nan\" is not a number"},
        {"ra,dec,mag\n1,2,inf\n", "stars.csv line 2: mag \"inf\" is not a number"},
        {"ra,dec,mag\n1,2,3x\n", "stars.csv line 2: mag \"3x\" is not a number"},
        {"ra,dec,mag\n1,2,++3\n", "stars.csv line 2: mag \"++3\" is not a number"},
        {"ra,dec,mag\n1,91,3\n",
         "stars.csv line 2: dec \"91\" is not a declination in degrees (-90 to 90)"},
        {"ra,dec,mag\n-1,9,3\n",
         "stars.csv line 2: ra \"-1\" is not a right ascension in degrees (0 to 360)"},
        {"ra,dec,mag,pmra,pmdec\n1,2,3,x,1\n", "stars.csv line 2: pmra \"x\" is not a number"},
        {"ra,dec,mag,ref_epoch\n1,2,3,J2016\n",
         "stars.csv line 2: ref_epoch \"J2016\" is not a number"},
        {"ra,dec,mag\n\"1,2,3\n", "stars.csv line 2: a quoted field has no closing quote"},
        {"ra,dec,mag\n\"1\"x,2,3\n", "stars.csv line 2: text after a closing quote"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.text), c.error) << c.text;
}

TEST(StarFile, AnUnreadableFileIsAnError) {
    std::vector<CatalogueStar> stars;
    std::string error;
    EXPECT_FALSE(readStarFile("/nonexistent/stars.csv", stars, error));
    EXPECT_EQ(error, "cannot read star file \"/nonexistent/stars.csv\"");
    EXPECT_FALSE(readStarFile("/tmp", stars, error));
    EXPECT_EQ(error, "cannot read star file \"/tmp\"");
}

}  // namespace
}  // namespace uf
