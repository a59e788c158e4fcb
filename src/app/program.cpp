/*
 * Matches the first argument against the command names in turn; arguments that no command claims
 * go to the chart whole.
 */
#include "app/program.h"

#include <ctime>
#include <string>
#include <vector>

#include "app/photo_commands.h"
#include "app/print_commands.h"
#include "interactive/chart_program.h"
#include "reports/ephemeris_command.h"
#include "reports/tonight_command.h"

namespace uf {

int runProgram(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "ephemeris") {
        // With argc 2 both pointers are equal, so the command gets an empty list.
        return runEphemerisCommand(std::vector<std::string>(argv + 2, argv + argc));
    }
    if (argc > 1 && std::string(argv[1]) == "tonight") {
        return runTonightCommand(std::vector<std::string>(argv + 2, argv + argc),
                                 std::time(nullptr));
    }
    int status = 0;
    // The || stops at the first claim, so status keeps that command's value.
    if (runPhotoCommand(argc, argv, status) || runPrintCommand(argc, argv, status)) {
        return status;
    }
    return runChartProgram(argc, argv);
}

}  // namespace uf
