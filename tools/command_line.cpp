/*
 * Takes a command's words apart into files, the output path and options with values, and writes
 * text to a file or to standard output. A wrong command line throws UsageError and a failed write
 * a plain std::runtime_error, so a caller can tell the two apart.
 */
#include "tools/command_line.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

Arguments ParseArguments(const std::vector<std::string>& words, const std::vector<std::string>& options)
{
    Arguments arguments;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "-o") {
            if (i + 1 == words.size())
                throw UsageError("-o needs a path");
            if (arguments.output)
                throw UsageError("-o is given twice");
            arguments.output = words[++i];
        } else if (std::find(options.begin(), options.end(), words[i]) != options.end()) {
            if (i + 1 == words.size())
                throw UsageError(words[i] + " needs a value");
            // emplace keeps an entry that is already there and returns false, so a repeated option
            // is an error and not a silent override.
            if (!arguments.options.emplace(words[i], words[i + 1]).second)
                throw UsageError(words[i] + " is given twice");
            ++i;
        } else if (words[i].size() > 1 && words[i][0] == '-') {
            throw UsageError("unknown option " + words[i]);
        } else {
            // A lone "-" and an empty word also end up here, as files.
            arguments.files.push_back(words[i]);
        }
    }
    return arguments;
}

void Output(const std::string& text, const std::optional<std::string>& file)
{
    if (!file) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (std::fflush(stdout) != 0)
            throw std::runtime_error("cannot write to standard output");
        return;
    }
    std::ofstream out(*file, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing now brings out a write error that the destructor would swallow.
    if (!out.flush())
        throw std::runtime_error(*file + ": cannot be written");
}

std::string Count(std::size_t n, const std::string& what)
{
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}
