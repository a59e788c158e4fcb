#pragma once
// Reading the words after a command's name (ephemeris, tonight) with its CLI11 description.
#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace uf {

// Given the command's CLI11 app and the words after its name; parses them into the app's
// options. Returns an empty text when they parse, otherwise the problem as one line. --help
// passes through as CLI::CallForHelp.
std::string parseCommandWords(CLI::App& app, const std::vector<std::string>& args);

// A problem with a command's words, as one line of text.
struct UsageError {
    std::string message;
};

// Runs `parse`, which reads the command's words into its request or throws UsageError or
// CLI::CallForHelp. Returns nothing when the request is ready; otherwise the exit status after
// writing the help to standard output (0) or, to standard error, the problem with the --help
// hint (2), or 1 when the help cannot be written.
std::optional<int> readCommandRequest(CLI::App& app, const char* commandName,
                                      const std::function<void()>& parse);

}  // namespace uf
