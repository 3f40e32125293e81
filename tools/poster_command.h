#pragma once
// trbdat poster DIR --stop NAME -o FILE.pdf | --all -o FOLDER [--paper A3]:
// the stop posters of a network as PDF files, for a timetable office.

#include <string>
#include <vector>

#include "tools/command_line.h"

// The options that take a value.
std::vector<std::string> PosterCommandOptions();
// `all`: --all was given (it takes no value, so it is taken out before the parse).
void RunPosterCommand(const Arguments& arguments, bool all);
