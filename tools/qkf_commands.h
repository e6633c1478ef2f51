// The qkf commands; each returns the process exit code and writes its own
// results to stdout and its one-line failures to stderr.
#pragma once

#include <qkfont.h>

#include <string>

#include "command_line.h"

namespace qkf {

int run_info(const InfoOptions& options);
int run_convert(const ConvertOptions& options);
int run_export(const ExportOptions& options);
int run_import(const ImportOptions& options);
int run_render(const RenderOptions& options);
// Prints the one-line failure "qkf: <message>" to stderr.
void report_error(const std::string& message);
// Loads the .qkf font a command reads into the empty *font; false once the reason
// is reported, with *font left empty.
bool load_input_font(const std::string& path, qkFont* font);

}  // namespace qkf
