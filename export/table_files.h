// SPDX-License-Identifier: GPL-3.0-or-later
// Tables written as a file of any table format, the one way the windows and
// korvane-extract write them: each format's writer chosen from the list of
// formats, never one format written for another.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "export_table.h"
#include "file_bytes.h"

namespace korvane {

// Writes the tables to `file` as `format`, whole or not at all: a workbook
// takes each table as a sheet under its name (its title naming where they
// come from), a delimited format the first table alone. Throws FileError
// with the reason, also where this build has no writer for the format.
void WriteTablesFile(const std::filesystem::path& file, ExportFormat format, const std::vector<NamedTable>& tables,
                     const std::string& title);

// A table in a delimited format handed to `sink` (standard output); false
// when the sink refused a piece.
bool WriteTableBytes(const ExportTable& table, ExportFormat format, const ByteSink& sink);

}  // namespace korvane
