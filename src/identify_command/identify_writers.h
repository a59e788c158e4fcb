#pragma once
// The forms of an identify record on standard output: the table, the CSV, the JSON object and
// the MPC records. Each only formats the record; none computes.
#include <ostream>
#include <string>

#include "identify_command/identify_record.h"

namespace uf {

// The words of a source's flags, "hot|blend|glare|edge" as they apply; empty for none.
std::string sourceFlagText(unsigned flags);

// The table: a line of the verdict, a line of the instant, planet, scale and orientation, then a
// source a line with fixed decimals.
void writeIdentifyTable(std::ostream& out, const IdentifyRecord& record);

// The CSV: a header line and a source a line, numbers as the shortest text that reads back to
// the same double, empty where unknown.
void writeIdentifyCsv(std::ostream& out, const IdentifyRecord& record);

// One JSON object on one line; numbers unrounded, null where unknown.
void writeIdentifyJson(std::ostream& out, const IdentifyRecord& record);

// One 80-column MPC optical record a line for each named satellite with a measured place.
void writeMpcRecords(std::ostream& out, const IdentifyRecord& record,
                     const std::string& observatory);

}  // namespace uf
