/*
 * Turns the exceptions of CLI11 into a line of text, and those of a command's own parse step into
 * output and an exit status.
 */
#include "cli/command_words.h"

#include <iostream>

#include "cli/output_check.h"

namespace uf {

std::string parseCommandWords(CLI::App& app, const std::vector<std::string>& args) {
    // CLI11 takes a vector of words last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it must be caught first; otherwise a request for
        // help would come back as an error message.
        throw;
    } catch (const CLI::ParseError& e) {
        std::string message = e.what();
        for (char& c : message) {
            if (c == '\n')
                c = ' ';
        }
        return message;
    }
    return "";
}

std::optional<int> readCommandRequest(CLI::App& app, const char* commandName,
                                      const std::function<void()>& parse) {
    try {
        parse();
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        // Help counts as success only once the flush shows that it was written.
        return flushStandardOutput(commandName) ? 0 : 1;
    } catch (const UsageError& e) {
        std::cerr << commandName << ": " << e.message << " (see '" << commandName << " --help')\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace uf
