/*
 * Runs `chart` on the words after it and supplies the functions that write its pages.
 */
#include "app/print_commands.h"

#include <string>
#include <vector>

#include "platform/cairo/page_files.h"
#include "reports/chart_command.h"

namespace uf {

bool runPrintCommand(int argc, char** argv, int& status) {
    if (argc > 1 && std::string(argv[1]) == "chart") {
        // Both functions come from platform/cairo and reach the command through writer.
        const ChartPageWriter writer{pageOutputProblem, writePageFiles};
        status = runChartCommand(std::vector<std::string>(argv + 2, argv + argc), writer);
        return true;
    }
    return false;
}

}  // namespace uf
