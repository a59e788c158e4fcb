// The entry point of the web page: the program's command line comes from the page's URL, and its
// end, with the exit status, is told to the page, which shows it (the page stays open). The page
// is told the eyepieces' names first, for the keys of the eyepiece menu, and the console's and the
// labels' fonts, with which it reads the texts back from the picture to write them large.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <exception>
#include <string>

#include "app/program.h"
#include "console/font.h"
#include "console/label_font.h"
#include "data/reference_data.h"

EM_JS(void, uf_web_ended, (int status), { Module.ufEnded(status); });
// names: the eyepiece menu's rows in the order of its letters, one per line.
EM_JS(void, uf_web_eyepieces, (const char* names), { Module.ufEyepieces(UTF8ToString(names)); });
// The console font (256 glyphs of 16 rows) and the label font (128 glyphs of 7 rows), a byte a
// row, bit 7 the leftmost pixel.
EM_JS(void, uf_web_fonts, (const unsigned char* console, const unsigned char* label), {
    Module.ufFonts(HEAPU8.slice(console, console + 256 * 16), HEAPU8.slice(label, label + 128 * 7));
});

namespace {

// Returns the status of the run.
int runPage(int argc, char** argv) {
    try {
        const uf::ReferenceData data = uf::loadReferenceData();
        std::string names;
        for (int k = 0; k <= data.lastEyepiece; ++k)
            names += (k == 0 ? "" : "\n") + data.eyepieces[k].name;
        uf_web_eyepieces(names.c_str());
        uf_web_fonts(&uf::consoleFont[0][0], &uf::labelFont[0][0]);
        return uf::runProgram(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "uranus-finder: %s\n", error.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The usual umask of a login: emscripten's C library starts with 0777, which would leave a
    // file the program writes (the settings) without any permission, unreadable to the page.
    ::umask(022);
    const int status = runPage(argc, argv);
    uf_web_ended(status);
    return status;
}
