/*
 * Lays out a grid of stops, then has AddLine append local, express and radial lines to the
 * Builder's network, with Along and Stop turning grid cells into stop numbers. The radial lines
 * come last, as their count is what the lines already calling at the centre leave free. The stops'
 * own line lists are filled from the finished routes.
 */
#include "bench/connected_city.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kPiece = 48;  // stops of a local or radial line's way out

struct Builder {
    int width = 0;
    int stopCount = 0;
    Network network;

    // Cells are numbered row by row from 1, and 0 also marks the square's unfilled end: 100,000
    // stops give width 317, where row 315 ends at x = 144.
    std::int32_t Stop(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= width)
            return 0;
        const int number = y * width + x + 1;
        return number <= stopCount ? number : 0;
    }

    // A line over the stops, out and back, `minutes` apart; with
    // variants B (out only) and C (back only) when `variants`. A local line
    // runs every 15 minutes on working days; the others every 10.
    void AddLine(const std::vector<std::int32_t>& way, int minutes, bool variants, bool local)
    {
        if (way.size() < 2)
            return;
        LineData line;
        line.number = static_cast<std::int32_t>(network.lines.size()) + 1;
        line.name = std::to_string(line.number);
        line.endStops = "Linia " + line.name;
        line.route = way;
        for (auto stop = way.rbegin() + 1; stop != way.rend(); ++stop)
            line.route.push_back(*stop);
        const auto out = static_cast<int>(way.size());
        const auto positions = static_cast<int>(line.route.size());
        std::vector<std::int32_t> a, b, c;
        for (int p = 0; p < positions; ++p) {
            a.push_back(p * minutes);
            if (p < out)
                b.push_back(p * minutes);
            // With 48 stops 2 minutes apart, C skips positions 0 to 46, reads 2 at the turning
            // stop (position 47) and ends on 96 at position 94.
            c.push_back(p < out - 1 ? kNotServed : (p - out + 1) * minutes);
        }
        line.variants = {a};
        if (variants)
            line.variants.insert(line.variants.end(), {b, c});
        const int count = static_cast<int>(line.variants.size());
        const int steps[2][kDayTypeCount] = {{10, 14, 15, 20}, {15, 20, 20, 30}};
        const int runs[2][kDayTypeCount] = {{100, 70, 70, 50}, {60, 45, 45, 30}};
        for (DayType day = 0; day < kDayTypeCount; ++day) {
            // 7 and 15 share no factor, so 15 lines in a row start at different minutes, 5:00 to
            // 5:14. The latest departure is 314 + 69 * 15 = 1349, or 22:29, before midnight.
            const int start = 5 * 60 + (line.number * 7) % 15;
            const int step = steps[local][day];
            for (int i = 0; i < runs[local][day]; ++i) {
                const int t = start + i * step;
                // Five runs in a row take A, B, A, C, A; a line with A alone must stay at index 0.
                const int variant = count == 1 ? 0 : (i % 5 == 1 ? 1 : i % 5 == 3 ? 2 : 0);
                line.departures[static_cast<std::size_t>(day)].push_back(
                    {static_cast<std::uint8_t>(t / 60), static_cast<std::uint8_t>(t % 60),
                     static_cast<std::uint8_t>(variant), static_cast<std::uint8_t>(i % 3 == 0 ? 1 : 0)});
            }
        }
        network.lines.push_back(std::move(line));
    }

    // The stops from (x, y) on in steps of (dx, dy), `step` grid cells each, `count` at most.
    std::vector<std::int32_t> Along(int x, int y, int dx, int dy, int step, int count) const
    {
        std::vector<std::int32_t> way;
        for (int i = 0; i < count; ++i) {
            const std::int32_t stop = Stop(x + i * dx * step, y + i * dy * step);
            if (stop == 0)
                break;
            way.push_back(stop);
        }
        return way;
    }
};

}  // namespace

ConnectedCity MakeConnectedCity(int stopCount)
{
    Builder b;
    b.stopCount = stopCount;
    b.width = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(stopCount))));
    const int w = b.width;
    for (int s = 1; s <= stopCount; ++s)
        b.network.stops.push_back(
            {s, "Przystanek " + std::to_string((s - 1) % w) + "/" + std::to_string((s - 1) / w), {}});

    // Pieces start 47 cells apart to share an end stop: at width 317 they start at 0, 47, ... 282,
    // the last with 35 stops.
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w - 1; x += kPiece - 1)
            b.AddLine(b.Along(x, y, 1, 0, 1, kPiece), 2, true, true);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < w - 1; y += kPiece - 1)
            b.AddLine(b.Along(x, y, 0, 1, 1, kPiece), 2, true, true);
    // These rows and columns, like the calls along them, lie on multiples of 10, so express lines
    // meet at common stops such as (10, 10).
    for (int i = 10; i < w; i += 20) {
        b.AddLine(b.Along(0, i, 1, 0, 10, 50), 8, false, false);
        b.AddLine(b.Along(i, 0, 0, 1, 10, 50), 8, false, false);
    }

    ConnectedCity city;
    const int cx = w / 2, cy = (stopCount / w) / 2;
    city.centre = b.Stop(cx, cy);
    int atCentre = 0;
    for (const LineData& line : b.network.lines)
        if (std::find(line.route.begin(), line.route.end(), city.centre) != line.route.end())
            ++atCentre;
    // Rays from the centre to reach about the edge of the grid.
    const int rays = kMaxStopLines - atCentre;
    // At width 317 a step is 157.5 / 47, about 3.35 cells. Up to width 96 it is held at one cell,
    // and Stop ends the ray at the edge.
    const double reach = std::max(1.0, (w / 2.0 - 1) / (kPiece - 1));
    for (int r = 0; r < rays; ++r) {
        const double angle = 2 * std::numbers::pi * r / rays;
        std::vector<std::int32_t> way;
        for (int i = 0; i < kPiece; ++i) {
            const std::int32_t stop = b.Stop(cx + static_cast<int>(std::lround(i * reach * std::cos(angle))),
                                             cy + static_cast<int>(std::lround(i * reach * std::sin(angle))));
            if (stop == 0)
                break;
            // Rounding can hit a cell twice: at 45 degrees and one cell a step, i = 1 and i = 2
            // both land on (1, 1) from the centre.
            if (way.empty() || way.back() != stop)
                way.push_back(stop);
        }
        b.AddLine(way, 2, false, false);
    }

    // Each stop lists the lines that call there, at most 99.
    for (const LineData& line : b.network.lines)
        for (const std::int32_t stop : line.route) {
            // Stop numbers are indexes plus one. Lines come in number order, so the way back finds
            // its line last in the list; a full list omits later lines, though their routes still
            // pass the stop.
            std::vector<std::int32_t>& lines = b.network.stops[static_cast<std::size_t>(stop - 1)].lines;
            if ((lines.empty() || lines.back() != line.number) &&
                std::find(lines.begin(), lines.end(), line.number) == lines.end() &&
                lines.size() < static_cast<std::size_t>(kMaxStopLines))
                lines.push_back(line.number);
        }
    city.network = std::move(b.network);
    return city;
}
