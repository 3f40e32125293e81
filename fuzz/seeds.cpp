// fuzz_seeds DIR: writes the seed corpus of every fuzzer into DIR/<fuzzer>/,
// so that the fuzzers start from inputs that mean something instead of from
// nothing. The seeds are made here, from small networks built in code and
// from the demo network, and never kept in the repository.
//
//   DIR/data_files/   inputs of fuzz_data_files (see fuzz/data_input.h)
//   DIR/journey/      the same, for fuzz_journey
//   DIR/description/  descriptions read by trbdat build
//   DIR/store/        settings files of the per-user store
//   DIR/gtfs/         GTFS feeds, as folder inputs and zip files (see fuzz/gtfs_input.h)

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "description/network_json.h"
#include "fuzz/data_input.h"
#include "fuzz/gtfs_input.h"
#include "network/network.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void Write(const fs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

void Write(const fs::path& file, const Bytes& bytes)
{
    Write(file, std::string(bytes.begin(), bytes.end()));
}

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

HourEntry At(int hour, int minute, int variant = 0, int marks = 0)
{
    return {static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute), static_cast<std::uint8_t>(variant),
            static_cast<std::uint8_t>(marks)};
}

LineData Line(std::int32_t number, std::vector<std::int32_t> route, std::vector<std::vector<std::int32_t>> variants)
{
    LineData line;
    line.number = number;
    line.name = std::to_string(number);
    line.endStops = "Dworzec - P\xEAtla";
    line.routeDescription = "Kolejowa, Rynek";
    line.route = std::move(route);
    line.variants = std::move(variants);
    return line;
}

NetworkHeader Header()
{
    NetworkHeader header;
    header.notes = "Rozk\xB3"
                   "ad wa\xBFny od 1 wrze\x9Cnia.";
    header.marks[0] = {'n', "niskopod\xB3ogowy"};
    header.marks[2] = {'x', "nie kursuje 24 grudnia"};
    header.marks[7] = {'\x9C', "Wszystkich \x8Cwi\xEAtych"};
    return header;
}

// The fixture networks, each drawn in its comment.
std::vector<Network> Networks()
{
    std::vector<Network> networks;

    // route: 5 6 7 6 5, a loop that passes stop 6 twice
    //   A: 0 2 4 6 8   B: - 0 2 4 -   C: 0 1 - - -
    {
        Network network;
        network.header = Header();
        network.stops = {{5, "Dworzec", {1}}, {6, "Rynek", {1}}, {7, "P\xEAtla", {1}}};
        LineData line = Line(1, {5, 6, 7, 6, 5}, {{0, 2, 4, 6, 8}, {-2, 0, 2, 4, -2}, {0, 1}});
        line.departures[0] = {At(5, 0), At(6, 15, 1, 1), At(7, 30, 2, 5), At(23, 55, 0, 0x80)};
        line.departures[1] = {At(8, 0, 1)};
        line.departures[3] = {At(24, 10, 0, 4)};
        network.lines = {line};
        networks.push_back(network);
    }

    // Two lines over stops 1 to 4 and a night line that runs back:
    //   line 10: 1 2 3 4, A: 0 3 5 9, B: - 0 2 -
    //   line 20: 4 3 2 1, A: 0 2 4 6
    //   line 30: 2 42 3, A: 0 5 9 (stop 42 is not in the stop file)
    // Stop 3 lists line 99, which has no record.
    {
        Network network;
        network.header = Header();
        network.stops = {{1, "Kolejowa", {10, 20}},
                         {2,
                          "Plac Wolno\x9C"
                          "ci",
                          {10, 20, 30}},
                         {3, "Rynek G\xB3\xF3wny", {10, 99, 20, 30}},
                         {4, "Osiedle S\xB3oneczne", {10, 20}}};
        LineData ten = Line(10, {1, 2, 3, 4}, {{0, 3, 5, 9}, {-2, 0, 2}});
        ten.departures[0] = {At(4, 50), At(5, 20, 1), At(6, 0, 0, 1)};
        ten.departures[2] = {At(9, 0, 1, 4)};
        LineData twenty = Line(20, {4, 3, 2, 1}, {{0, 2, 4, 6}});
        twenty.departures[1] = {At(12, 0), At(13, 0)};
        LineData thirty = Line(30, {2, 42, 3}, {{0, 5, 9}});
        thirty.departures[0] = {At(0, 5)};
        network.lines = {ten, twenty, thirty};
        networks.push_back(network);
    }

    // The longest route: stops 1 to 99, A: 0 to 98 minutes, B: every other stop.
    {
        Network network;
        network.header = Header();
        std::vector<std::int32_t> route;
        std::vector<std::int32_t> a;
        std::vector<std::int32_t> b;
        for (std::int32_t s = 1; s <= kMaxRouteStops; ++s) {
            network.stops.push_back({s, "Przystanek " + std::to_string(s), {7}});
            route.push_back(s);
            a.push_back(s - 1);
            b.push_back(s % 2 ? s - 1 : kNotServed);
        }
        LineData line = Line(7, route, {a, b});
        line.departures[0] = {At(5, 0), At(6, 0, 1, 1), At(22, 0, 0, 4)};
        network.lines = {line};
        networks.push_back(network);
    }

    // Every departure table full: route 1 2 3, A: 0 4 9, B: 0 5 -
    {
        Network network;
        network.header = Header();
        network.stops = {{1, "Zatorze", {8}}, {2, "Szkolna", {8}}, {3, "Zajezdnia", {8}}};
        LineData line = Line(8, {1, 2, 3}, {{0, 4, 9}, {0, 5, kNotServed}});
        for (DayType day = 0; day < kDayTypeCount; ++day)
            for (int i = 0; i < DayTableCapacity(day); ++i)
                line.departures[static_cast<std::size_t>(day)].push_back(
                    At(i / 4, i % 4 * 15, i % 2, i % 3 == 2 ? 4 : i % 3));
        network.lines = {line};
        networks.push_back(network);
    }
    return networks;
}

Bytes Records(const Bytes& file)
{
    return {file.begin() + kHeaderSize, file.end()};
}

Bytes Header(const Bytes& file)
{
    return {file.begin(), file.begin() + kHeaderSize};
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A part of the demo network: its first lines and the stops they call at.
Network DemoPart(const Network& demo, std::size_t lines)
{
    Network part;
    part.header = demo.header;
    part.stopHeader = demo.stopHeader;
    std::set<std::int32_t> stops;
    for (std::size_t i = 0; i < lines && i < demo.lines.size(); ++i) {
        part.lines.push_back(demo.lines[i]);
        stops.insert(demo.lines[i].route.begin(), demo.lines[i].route.end());
    }
    for (const StopData& stop : demo.stops)
        if (stops.contains(stop.number))
            part.stops.push_back(stop);
    return part;
}

void DataFileSeeds(const fs::path& directory, const std::vector<Network>& networks)
{
    int n = 0;
    auto seed = [&](const Bytes& input) { Write(directory / ("seed-" + std::to_string(++n)), input); };
    for (const Network& network : networks) {
        const Bytes lineFile = LineFileBytes(network);
        const Bytes stopFile = StopFileBytes(network);
        // The records behind the standard header, and behind the network's own.
        seed(InputFromParts(HeaderMode::Encoded, Records(lineFile), HeaderMode::Encoded, Records(stopFile)));
        seed(InputFromParts(HeaderMode::Stamped, lineFile, HeaderMode::Stamped, stopFile));
        // The files as they stand, the stop file of another format version.
        Bytes other = stopFile;
        other[36] = 3;
        seed(InputFromParts(HeaderMode::Raw, lineFile, HeaderMode::Raw, other));
        // Each file ending in a piece of a record.
        const Bytes cutLines(lineFile.begin(), lineFile.end() - kLineRecordSize / 2);
        const Bytes cutStops(stopFile.begin(), stopFile.end() - 5);
        seed(InputFromParts(HeaderMode::Raw, cutLines, HeaderMode::Raw, cutStops));
    }
    // The files shorter than a header.
    const Bytes lineFile = LineFileBytes(networks.front());
    seed(InputFromParts(HeaderMode::Short, Bytes(lineFile.begin(), lineFile.begin() + 40), HeaderMode::Short, {}));
    // Swapped: each file where the other belongs.
    seed(InputFromParts(HeaderMode::Raw, StopFileBytes(networks.front()), HeaderMode::Raw, lineFile));
    // A line file whose records follow the stop file's header.
    seed(InputFromParts(HeaderMode::Raw, Concat(Header(StopFileBytes(networks.front())), Records(lineFile)),
                        HeaderMode::Encoded, {}));
}

void DescriptionSeeds(const fs::path& directory, const std::vector<Network>& networks, const std::string& demo)
{
    int n = 0;
    auto seed = [&](const std::string& text) { Write(directory / ("seed-" + std::to_string(++n)), text); };
    for (const Network& network : networks)
        seed(NetworkToJsonText(network));
    seed(demo);
    // Small descriptions, each with one fault or none.
    seed("{}");
    seed(R"({"stops": [{"number": 1, "name": "Rynek"}, {"number": 2, "name": "P\u0119tla"}],
 "lines": [{"number": 1, "name": "1", "route": [["Rynek", 0, 0], ["P\u0119tla", 5, "-"], [2, 7]],
            "departures": {"workdays": ["5:05", "6:10 b", "25:00 a"]}}]})");
    seed(R"({"version": "3.2", "date": "2024-02-30", "stops": []})");
    seed(R"({"stops": [{"number": 1, "name": "A"}], "lines": [{"number": 1, "name": "1", "route": [["A", 0]],
 "departures": {"sundays": ["7:05 a )" +
         std::string(70, 'n') + R"("]}}]})");
    seed(R"({"marks": [{"letter": "n", "text": "x"}, {"letter": "n"}], "lines": [{"number": 0}]})");
    seed(R"({"stops": [{"number": 1, "name": "A", "lines": [5, 5]}], "lines": [{"number": 5, "name": "5",
 "route": [["A", 3], ["A", 2]]}]})");
}

void StoreSeeds(const fs::path& directory)
{
    const char* const seeds[] = {
        // The standard scheme in use, two favourites.
        "[2.0]\n"
        "Kolory\\1\\name=Standardowe\nKolory\\1\\data=dword:00000001\nKolory\\size=1\n"
        "Ulubione\\1\\name=Rynek G\xC5\x82\xC3\xB3wny\nUlubione\\1\\data=dword:00000000\n"
        "Ulubione\\2\\name=\"Plac/Targ = 1%\"\nUlubione\\2\\data=dword:00000000\nUlubione\\size=2\n",
        // A scheme of its own: all seven colours.
        "[2.0]\n"
        "Kolory\\1\\name=Standardowe\nKolory\\1\\data=dword:0\n"
        "Kolory\\2\\name=TekstPrzed\nKolory\\2\\data=dword:0000ffff\n"
        "Kolory\\3\\name=TekstPo\nKolory\\3\\data=dword:0000FFFF\n"
        "Kolory\\4\\name=TekstZaznaczony\nKolory\\4\\data=dword:00000000\n"
        "Kolory\\5\\name=Przed\nKolory\\5\\data=dword:00008000\n"
        "Kolory\\6\\name=Po\nKolory\\6\\data=dword:00ff0000\n"
        "Kolory\\7\\name=Zaznaczony\nKolory\\7\\data=dword:00ffffff\n"
        "Kolory\\8\\name=Godzina\nKolory\\8\\data=dword:000000ff\n"
        "Kolory\\size=8\n",
        // Values of other types, a name twice, an element without a name.
        "[2.0]\n"
        "kolory\\1\\name=standardowe\nkolory\\1\\data=sz:0\n"
        "kolory\\2\\name=Po\nkolory\\2\\data=@Variant(\\0\\0\\0\\x7f)\n"
        "kolory\\3\\data=dword:1\nkolory\\size=3\n"
        "Ulubione\\1\\name=Rynek\nUlubione\\2\\name=RYNEK\nUlubione\\3\\name=a&b\nUlubione\\size=3\n",
        // A size far beyond the values there.
        ("[2.0]\nKolory\\size=2147483647\nKolory\\1\\name=Standardowe\nKolory\\1\\data=dword:0\n"
         "Ulubione\\size=-1\nUlubione\\01\\name=Rynek\n"),
        // An empty key, and nothing at all.
        "[2.0]\nUlubione\\size=0\n",
        "",
    };
    int n = 0;
    for (const char* seed : seeds)
        Write(directory / ("seed-" + std::to_string(++n)), std::string(seed));
}

void GtfsSeeds(const fs::path& directory)
{
    const std::map<std::string, std::string> small{
        {"agency.txt", "agency_id,agency_name,agency_url,agency_timezone\nA,Tarnel,https://tarnel.pl,Europe/Warsaw\n"},
        {"stops.txt", "stop_id,stop_name\nS1,Rynek\nS2,Polna\nS3,P\xC4\x99tla\n"},
        {"routes.txt",
         "route_id,agency_id,route_short_name,route_long_name,route_type\nR1,A,1,Rynek - P\xC4\x99tla,3\n"},
        {"trips.txt", "route_id,service_id,trip_id,trip_headsign,direction_id\nR1,WD,T1,P\xC4\x99tla,0\n"
                      "R1,WD,T2,P\xC4\x99tla,0\nR1,SA,T3,Rynek,1\n"},
        {"stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
                           "T1,08:00:00,08:00:00,S1,1\nT1,08:05:00,08:06:00,S2,2\nT1,08:10:00,08:10:00,S3,3\n"
                           "T2,25:10:00,25:10:00,S1,1\nT2,25:15:00,25:15:00,S3,2\n"
                           "T3,09:00:00,09:00:00,S3,1\nT3,09:10:00,09:10:00,S1,2\n"},
        {"calendar.txt", "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
                         "WD,1,1,1,1,1,0,0,20240101,20241231\nSA,0,0,0,0,0,1,0,20240101,20241231\n"},
    };
    // Stations with their platforms, dates only, runs by frequency, quoted
    // fields, a byte-order mark and CR LF line ends.
    const std::map<std::string, std::string> rich{
        {"agency.txt", "\xEF\xBB\xBF"
                       "agency_name,agency_url,agency_timezone\r\nTarnel,x,Europe/Warsaw\r\n"},
        {"stops.txt", "stop_id,stop_name,location_type,parent_station\r\nST,\"Dworzec, G\xC5\x82\xC3\xB3wny\",1,\r\n"
                      "P1,Dworzec,0,ST\r\nP2,\"Plac \"\"Wolno\xC5\x9B\x63i\"\"\",0,\r\n"},
        {"routes.txt", "route_id,route_short_name,route_type\r\nN,N1,3\r\n"},
        {"trips.txt", "route_id,service_id,trip_id,wheelchair_accessible\r\nN,H,F1,1\r\n"},
        {"stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence\r\n"
                           "F1,23:50:00,23:50:00,P1,1\r\nF1,24:05:00,24:05:00,P2,2\r\n"},
        {"calendar_dates.txt", "service_id,date,exception_type\r\nH,20240610,1\r\nH,20240615,1\r\nH,20240616,2\r\n"},
        {"frequencies.txt", "trip_id,start_time,end_time,headway_secs\r\nF1,22:00:00,26:00:00,1200\r\n"},
    };
    using Files = std::map<std::string, std::string>;
    // A time of the wrong form, and a file without its key column.
    const Files badTime = [&small] {
        Files files = small;
        files["stop_times.txt"] += "T1,8:5:00,08:05:00,S2,4\n";
        return files;
    }();
    const Files noColumn = [&small] {
        Files files = small;
        files["stops.txt"] = "stop_code,stop_name\n1,Rynek\n";
        return files;
    }();

    int n = 0;
    for (const Files* files : {&small, &rich, &badTime, &noColumn})
        Write(directory / ("seed-" + std::to_string(++n)), FolderInput(*files));
    for (const auto* files : {&small, &rich})
        Write(directory / ("seed-" + std::to_string(++n) + ".zip"), StoredZip(*files));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    try {
        const fs::path root = argv[1];
        for (const char* name : {"data_files", "journey", "description", "store", "gtfs"}) {
            fs::remove_all(root / name);
            fs::create_directories(root / name);
        }
        const std::string demoText = ReadText(TRB_DEMO_DESCRIPTION);
        const Network demo = NetworkFromJsonText(demoText);
        std::vector<Network> networks = Networks();
        DescriptionSeeds(root / "description", networks, demoText);
        networks.push_back(DemoPart(demo, 3));
        DataFileSeeds(root / "data_files", networks);
        // The journeys want lines that meet: more of the demo network's.
        std::vector<Network> journeyNetworks = networks;
        journeyNetworks.push_back(DemoPart(demo, 8));
        DataFileSeeds(root / "journey", journeyNetworks);
        StoreSeeds(root / "store");
        GtfsSeeds(root / "gtfs");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
