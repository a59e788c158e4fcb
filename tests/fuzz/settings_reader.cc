// Fuzzer: the settings file's reader, toml++ compiled in with the sanitizers.
//
// Any bytes as the text of a settings file. The reader must refuse them with one line that
// names the file and holds no control character, or give settings that, written as a settings
// file and read again, are the same settings.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_failure.h"
#include "settings/settings_file.h"

namespace {

constexpr const char* name = "settings reader";

void checkProblem(const std::string& problem) {
    if (problem.rfind("/fuzz/config.toml:", 0) != 0)
        uf::fuzz::failure(name, "a problem that does not name the file and line");
    for (char c : problem)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            uf::fuzz::failure(name, "a control character in a problem");
}

bool same(const uf::Settings& a, const uf::Settings& b) {
    return a.mirror == b.mirror && a.southUp == b.southUp && a.rotate == b.rotate &&
           a.night == b.night && a.windowScale == b.windowScale && a.rate == b.rate &&
           a.precise == b.precise && a.stars.value_or(false) == b.stars.value_or(false) &&
           a.starFile == b.starFile && a.starLimit == b.starLimit && a.site == b.site &&
           a.focalLength == b.focalLength && a.telescope == b.telescope &&
           a.eyepiece == b.eyepiece && a.barlow == b.barlow && a.camera == b.camera &&
           a.seeing == b.seeing && uf::sameEquipment(a.equipment, b.equipment);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    uf::Settings settings;
    std::string problem;
    if (!uf::parseSettingsText(text, "/fuzz/config.toml", settings, problem)) {
        checkProblem(problem);
        return 0;
    }
    // Written with every default filled in, so compare against a second reading of that.
    const std::string written = uf::settingsFileText(settings);
    uf::Settings again, third;
    if (!uf::parseSettingsText(written, "/fuzz/config.toml", again, problem))
        uf::fuzz::failure(name, "a written settings file that does not read");
    if (!uf::parseSettingsText(uf::settingsFileText(again), "/fuzz/config.toml", third, problem) ||
        !same(again, third))
        uf::fuzz::failure(name, "settings that change when written and read again");
    if (settings.mirror.value_or(false) != again.mirror.value_or(false) ||
        settings.site != again.site || settings.starFile != again.starFile ||
        settings.rotate.value_or(0) != again.rotate.value_or(0) ||
        !uf::sameEquipment(settings.equipment, again.equipment) ||
        settings.telescope != again.telescope)
        uf::fuzz::failure(name, "settings lost in writing");
    return 0;
}
