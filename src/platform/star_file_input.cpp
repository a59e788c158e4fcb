#include "platform/star_file_input.h"

#include "ephemeris/star_file.h"
#include "numbers/message_text.h"
#include "platform/input_file.h"

namespace uf {

bool readStarFile(const std::string& path, std::vector<CatalogueStar>& stars, std::string& error) {
    std::string text, reason;
    const InputFileRead read = readInputFile(path, starFileLimit, text, reason);
    if (read == InputFileRead::read)
        return parseStarCsv(text, path, stars, error);
    error = "cannot read star file \"" + messageText(path) + "\"";
    // What is no regular file or too large is said; a file that is absent or a folder is
    // plain from the name.
    if (read == InputFileRead::refused && reason != "it is a folder" &&
        reason.rfind("it is", 0) == 0)
        error += ": " + reason;
    return false;
}

}  // namespace uf
