#include "platform/star_file_reader.h"

#include <cstdio>

#include "ephemeris/star_file.h"

namespace uf {

bool readStarFile(const std::string& path, std::vector<CatalogueStar>& stars, std::string& error) {
    // A directory opens but does not read: the read error is what tells.
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::string text;
    bool ok = in != nullptr;
    if (ok) {
        char buffer[65536];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            text.append(buffer, got);
        ok = std::ferror(in) == 0;
        std::fclose(in);
    }
    if (!ok) {
        error = "cannot read star file \"" + path + "\"";
        return false;
    }
    return parseStarCsv(text, path, stars, error);
}

}  // namespace uf
