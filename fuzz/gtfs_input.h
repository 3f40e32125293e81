#pragma once
// The input of fuzz_gtfs, and how fuzz_seeds writes one: a zip file of a
// feed as it is ("PK…"), or the files of a feed folder in one text, each
// file after a line "@<name>":
//
//   @stops.txt
//   stop_id,stop_name
//   S1,Rynek
//   @routes.txt
//   …
//
// Text before the first such line is no file's.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// Whether the input is a zip file.
bool IsZipInput(std::string_view input);

// The files of a folder input, by name; names are plain file names.
std::map<std::string, std::string> FolderInputFiles(std::string_view input);

// The inputs of the files, for the seeds: as a folder input, and as a zip
// file that stores them as they are.
std::string FolderInput(const std::map<std::string, std::string>& files);
std::string StoredZip(const std::map<std::string, std::string>& files);
