/*
 * Claims the arguments when the first is exactly `identify`.
 */
#include "app/photo_commands.h"

#include <string>
#include <vector>

#include "identify_command/identify_command.h"

namespace uf {

bool runPhotoCommand(int argc, char** argv, int& status) {
    if (argc > 1 && std::string(argv[1]) == "identify") {
        status = runIdentifyCommand(std::vector<std::string>(argv + 2, argv + argc));
        return true;
    }
    // status is left untouched here, so the caller can try another command.
    return false;
}

}  // namespace uf
