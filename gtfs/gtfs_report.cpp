#include "gtfs/gtfs_report.h"

#include <cstdio>

std::string MinutesText(std::int32_t seconds)
{
    char buffer[32];
    if (seconds % 60 == 0)
        std::snprintf(buffer, sizeof buffer, "%d", seconds / 60);
    else
        std::snprintf(buffer, sizeof buffer, "%.2f", seconds / 60.0);
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
    }
    return text + (text == "1" ? " minute" : " minutes");
}

std::string GtfsReport::Text() const
{
    std::string text = "Reference days: " + days + "\n";
    const auto section = [&](const char* heading, const std::vector<std::string>& lines) {
        text += std::string("\n") + heading + ":\n";
        if (lines.empty())
            text += "  (nothing)\n";
        for (const std::string& line : lines)
            text += "  " + line + "\n";
    };
    section("Kept", kept);
    section("Merged", merged);
    section("Split", split);
    section("Approximated", approximated);
    section("Left out", leftOut);
    section("Marks", marks);
    text +=
        "\nLargest difference between a GTFS stop time and the time shown: " + MinutesText(largestDifferenceSeconds);
    text += largestDifferenceAt.empty() ? " (every time is shown as the feed gives it)\n"
                                        : ", " + largestDifferenceAt + "\n";
    return text;
}
