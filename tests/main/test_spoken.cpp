// What a screen reader says for the main window's entries that draw
// themselves (the departures and the route stops) and for the lists.
#include <gtest/gtest.h>

#include "main/spoken.h"
#include "tests/support/fixture.h"
#include "tests/support/linia_support.h"
#include "text/cp1250.h"

using namespace Qt::StringLiterals;

namespace {

std::string Cp1250(const char* utf8)
{
    return ToCp1250Lenient(utf8).bytes;
}

ListaPrzys Row(const char* name, std::int32_t minutes, std::uint8_t state)
{
    ListaPrzys row;
    row.stopName = Cp1250(name);
    row.minutes = minutes;
    row.positionState = state;
    return row;
}

}  // namespace

TEST(Spoken, MinutesTakeTheFormOfTheirNumber)
{
    const std::pair<int, const char16_t*> cases[] = {
        {0, u"0 minut"},    {1, u"1 minutę"},    {-1, u"1 minutę"},   {2, u"2 minuty"},     {4, u"4 minuty"},
        {5, u"5 minut"},    {11, u"11 minut"},   {12, u"12 minut"},   {14, u"14 minut"},    {21, u"21 minut"},
        {22, u"22 minuty"}, {-23, u"23 minuty"}, {112, u"112 minut"}, {124, u"124 minuty"}, {1439, u"1439 minut"},
    };
    for (const auto& [minutes, said] : cases)
        EXPECT_EQ(MinutesSpoken(minutes), QString::fromUtf16(said)) << minutes;
}

TEST(Spoken, DepartureSaysTimeVariantDestinationAndMarks)
{
    FileHeader header;
    header.SetMark(0, 'n', Cp1250("kurs wykonywany autobusem niskopodłogowym"));
    header.SetMark(2, 'x', Cp1250("nie kursuje 24 grudnia"));
    header.SetMark(3, '\0', "");  // an unused entry says nothing, even when set
    EXPECT_EQ(SpokenDeparture(At(6, 30, 0, 0x01), Cp1250("Borki Leśne"), header),
              u"6:30, wariant a, kurs do: Borki Leśne, n: kurs wykonywany autobusem niskopodłogowym"_s);
    EXPECT_EQ(SpokenDeparture(At(23, 5, 1, 0x0d), "", header),
              u"23:05, wariant b, n: kurs wykonywany autobusem niskopodłogowym, x: nie kursuje 24 grudnia"_s);
    EXPECT_EQ(SpokenDeparture(At(7, 0, 2), "", header, true), u"7:00, wariant c, najbliższy kurs"_s);
    // A variant index outside a..j names no letter.
    EXPECT_EQ(SpokenDeparture(At(7, 0, 12), "", header), u"7:00"_s);
}

TEST(Spoken, RouteEntrySaysTheMinutesFromTheChosenStop)
{
    EXPECT_EQ(SpokenRouteEntry(Row("Rynek Główny", 7, kAfterStop), false), u"Rynek Główny, 7 minut później"_s);
    EXPECT_EQ(SpokenRouteEntry(Row("Dworzec", -2, kBeforeStop), false), u"Dworzec, 2 minuty wcześniej"_s);
    EXPECT_EQ(SpokenRouteEntry(Row("Zamek", 1, kAfterStop), false), u"Zamek, 1 minutę później"_s);
    EXPECT_EQ(SpokenRouteEntry(Row("Rynek", 0, kAtStop), false), u"Rynek, przystanek wybrany"_s);
    EXPECT_EQ(SpokenRouteEntry(Row("Pętla", 12, kAfterStop), true), u"Pętla, 12 minut później, przystanek końcowy"_s);
    // A stop of a found connection's stretch is drawn as the chosen one.
    EXPECT_EQ(SpokenRouteEntry(Row("Most", 4, kAtStop), false), u"Most, 4 minuty później, na trasie połączenia"_s);
    // A route that does not serve the chosen stop lists every stop before it, from the run's start.
    EXPECT_EQ(SpokenRouteEntry(Row("Aleje", 0, kBeforeStop), false), u"Aleje, 0 minut od początku kursu"_s);
    EXPECT_EQ(SpokenRouteEntry(Row("Bema", 3, kBeforeStop), false), u"Bema, 3 minuty od początku kursu"_s);
}

TEST(Spoken, DestinationIsSaidWhereTheVariantEndsBeforeTheRoute)
{
    // route:     1 Dworzec, 2 Borki Leśne, 3 Zajezdnia
    // variant a: 0  9 -1   (ends at Borki Leśne)
    // variant b: 0  9 12   (the route's end)
    Network net;
    net.stops = {MakeStop(1, "Dworzec"), MakeStop(2, Cp1250("Borki Leśne")), MakeStop(3, "Zajezdnia")};
    net.lines = {MakeLine(4, {1, 2, 3}, {{0, 9, -1}, {0, 9, 12}})};
    OpenedNetwork network(net);
    TLinia& linia = network.Linia();
    linia.LoadLine(4);
    EXPECT_EQ(SpokenDestination(linia, 0), Cp1250("Borki Leśne"));
    EXPECT_EQ(SpokenDestination(linia, 1), "");
    EXPECT_EQ(SpokenDestination(linia, 7), "");
}

TEST(Spoken, ListsAreNamedByWhatTheyShow)
{
    EXPECT_EQ(DeparturesListName(0), u"Odjazdy – Dni robocze"_s);
    EXPECT_EQ(DeparturesListName(3), u"Odjazdy – Święta"_s);
    EXPECT_EQ(DeparturesListName(9), u"Odjazdy"_s);
    EXPECT_EQ(RouteListName(0), u"Trasa przejazdu – wariant A"_s);
    EXPECT_EQ(RouteListName(9), u"Trasa przejazdu – wariant J"_s);
    EXPECT_EQ(RouteListName(10), u"Trasa przejazdu"_s);
}
