#pragma once
// trbdat gtfs FEED -o DIR: a GTFS feed turned into DIR/l.dat and DIR/p.dat,
// with the report of how on standard output.

#include <string>
#include <vector>

#include "tools/command_line.h"

// The options that take a value.
std::vector<std::string> GtfsCommandOptions();
void RunGtfsCommand(const Arguments& arguments);
