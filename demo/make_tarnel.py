#!/usr/bin/env python3
"""Generates the description of the demo network of Tarnel, a fictional city.

demo/tarnel.json is the source that the build uses (trbdat builds l.dat and
p.dat from it); this script only made its first version and is kept so that
the network can be regenerated after a change of plan. To regenerate:

    python3 demo/make_tarnel.py > /tmp/tarnel.json
    build/tools/trbdat format /tmp/tarnel.json -o demo/tarnel.json

Python 3 standard library only. The plan below: stops by district, lines as
their outbound stops with the minutes between them, the variants each line
runs and its service on the four types of day.
"""

import json
import sys

# --- Stops, numbered by district --------------------------------------------

DISTRICTS = [
    (100, [  # Śródmieście
        "Dworzec Główny", "Dworzec Autobusowy", "Kolejowa", "Plac Wolności", "Rynek", "Rynek Główny",
        "Rynkowa", "Ratusz", "Teatr Miejski", "Poczta Główna", "Urząd Wojewódzki", "Hala Targowa",
        "Galeria Tarnelska", "Śródmieście", "Świętokrzyska", "Mickiewicza", "Słowackiego", "Sienkiewicza",
        "Kościuszki", "Kościelna", "Katedra"]),
    (200, [  # Stare Miasto i Podzamcze
        "Plac Zamkowy", "Zamek", "Podzamcze", "Nadrzeczna", "Rybacka", "Młyńska", "Młynówka", "Most Śląski",
        "Bulwary", "Bolesława Chrobrego", "Mieszka I", "Królowej Jadwigi", "Piastowska", "Jagiellońska"]),
    (300, [  # Zatorze
        "Zatorze", "Przemysłowa", "Fabryczna", "Strefa Przemysłowa", "Elektrociepłownia", "Oczyszczalnia",
        "Zajezdnia Zatorze", "Ślusarska", "Łukasiewicza", "Kopernika", "Gdańska"]),
    (400, [  # Żabiniec
        "Żabiniec", "Żabiniec Pętla", "Żeromskiego", "Żwirki i Wigury", "Żytnia", "Żurawia", "Osiedle Północ",
        "Polna", "Ogrodowa", "Kwiatowa", "Różana", "Tulipanowa"]),
    (500, [  # Łąki
        "Łąkowa", "Łąki", "Łódzka", "Łokietka", "Źródlana", "Park Źródlany", "Ogród Botaniczny",
        "Cmentarz Komunalny", "Cmentarz Komunalny - Brama Południowa", "Ściegiennego", "Śniadeckich"]),
    (600, [  # Osiedle Słoneczne
        "Osiedle Słoneczne", "Osiedle Słoneczne Pętla", "Słoneczna", "Księżycowa", "Gwiaździsta", "Cicha",
        "Spokojna", "Wesoła", "Szkolna", "Zespół Szkół Technicznych", "Ośrodek Zdrowia", "Osiedle Kościuszki",
        "Osiedle Radość"]),
    (700, [  # Uczelnie i szpital
        "Uniwersytet", "Politechnika", "Akademiki", "Szpital Miejski", "Stadion Miejski", "Hala Sportowa",
        "Pływalnia Miejska", "Chopina", "Moniuszki", "Paderewskiego", "Matejki", "Wyspiańskiego", "Grunwaldzka",
        "Skłodowskiej-Curie"]),
    (800, [  # Lipowiec i Borki
        "Lipowiec", "Lipowa", "Klonowa", "Jesionowa", "Dębowa", "Brzozowa", "Świerkowa", "Sosnowa", "Grabowa",
        "Wiązowa", "Borki", "Borki Leśne", "Osiedle Przylesie"]),
    (900, [  # Przedmieścia
        "Wola Tarnelska", "Wola Tarnelska Szkoła", "Wola Tarnelska Kościół", "Lotnisko Tarnel", "Krakowska",
        "Warszawska", "Poznańska", "Wrocławska", "Lubelska", "Rzeszowska", "Prusa", "Reymonta", "Konopnickiej",
        "Orzeszkowej", "Aleja Przyjaźni"]),
]

STOP_NUMBER = {}
for base, names in DISTRICTS:
    for i, name in enumerate(names, start=1):
        assert name not in STOP_NUMBER, name
        STOP_NUMBER[name] = base + i

# --- Marks of departures (entry k: mark bit k) -------------------------------

MARKS = [
    {"letter": "n", "text": "kurs wykonywany autobusem niskopodłogowym"},
    {"letter": "s", "text": "kursuje tylko w dni nauki szkolnej"},
    {"letter": "x", "text": "nie kursuje 24 i 31 grudnia"},
    {"letter": "k", "text": "kurs czeka na pociąg z Warszawy (najwyżej 10 minut)"},
    {"letter": "w", "text": "kursuje tylko w wakacje letnie"},
    None,
    None,
    {"letter": "ś", "text": "kursuje tylko 1 listopada (Wszystkich Świętych)"},
]
BIT = {mark["letter"]: k for k, mark in enumerate(MARKS) if mark}

NOTES = [
    "Rozkład jazdy Miejskiego Przedsiębiorstwa Komunikacyjnego w Tarnelu.",
    "Obowiązuje od 2 września 2024 r. do odwołania.",
    "Rozkład świąteczny obowiązuje 1 i 6 stycznia, w Wielkanoc i Poniedziałek Wielkanocny,",
    "1 i 3 maja, w Boże Ciało, 15 sierpnia, 1 i 11 listopada oraz 25 i 26 grudnia.",
    "W Wigilię i w Sylwestra autobusy kursują według rozkładu sobotniego;",
    "kursy oznaczone literą x nie są wtedy wykonywane.",
    "Linie nocne N1 i N2 kursują codziennie od 23:00 do 4:30.",
    "Bilety można kupić w automatach, w kioskach oraz u kierowcy.",
    "Informacja: tel. 44 123 45 67, Biuro Obsługi Pasażera, Plac Wolności 1.",
]

# --- Service on a type of day ------------------------------------------------


def minutes(text):
    hour, minute = text.split(":")
    return int(hour) * 60 + int(minute)


def runs(*periods):
    """Times of the runs: each period is (from, to, headway), `to` excluded."""
    times = []
    for start, end, headway in periods:
        t = minutes(start)
        while t < minutes(end):
            times.append(t)
            t += headway
    return times


WORKDAYS, SATURDAYS, SUNDAYS, HOLIDAYS = range(4)
DAY_KEYS = ["workdays", "saturdays", "sundays", "holidays"]
CAPACITY = [100, 70, 70, 50]

# Typical patterns, as outbound departures from the first stop.
CITY = [
    runs(("5:00", "6:00", 30), ("6:00", "8:30", 15), ("8:30", "14:00", 30), ("14:00", "17:30", 15),
         ("17:30", "23:00", 30)),
    runs(("5:30", "22:30", 30)),
    runs(("6:30", "22:30", 40)),
    runs(("6:30", "22:30", 40)),
]
SUBURBAN = [
    runs(("5:00", "7:00", 30), ("7:00", "19:00", 60), ("19:00", "23:00", 90)),
    runs(("6:00", "22:00", 80)),
    runs(("7:00", "21:00", 120)),
    [],
]

# --- Lines -------------------------------------------------------------------
#
# Each line: its outbound stops with the minutes from each stop to the next;
# "variants" lists what it runs besides a (outbound) and b (inbound):
#   ("short", stop, n)       outbound run that ends at the stop
#   ("from", stop, n)        inbound run that starts at the stop
#   ("express", [stops], n)  outbound run that does not stop at the stops
#   ("depot", [(stop, minutes), ...])  inbound run that goes on to the depot
# n sends every n-th run of a day in that direction as the variant (0: only
# the runs listed under "extra"); depot runs take the last two inbound runs
# of the day. A loop line runs one way only.

LINES = [
    dict(number=1, name="1",
         stops=["Dworzec Główny", "Kolejowa", "Plac Wolności", "Rynek Główny", "Rynek", "Rynkowa", "Mickiewicza",
                "Słowackiego", "Szkolna", "Słoneczna", "Osiedle Słoneczne", "Osiedle Słoneczne Pętla"],
         minutes=[2, 2, 2, 1, 1, 2, 2, 2, 1, 2, 1],
         variants=[("short", "Słowackiego", 4), ("depot", [("Zatorze", 4), ("Zajezdnia Zatorze", 2)])],
         service=[runs(("4:40", "6:00", 20), ("6:00", "8:30", 12), ("8:30", "14:00", 30), ("14:00", "17:30", 15),
                       ("17:30", "22:10", 35)),
                  runs(("5:20", "23:00", 30))[:35], runs(("6:00", "23:30", 30))[:35],
                  runs(("6:00", "23:00", 40))[:25]],
         marks={"x": lambda day, t, out: day <= SATURDAYS and t >= minutes("21:00")},
         notes=["Kursy do przystanku Słowackiego (c) w godzinach szczytu.",
                "Ostatnie kursy wieczorem zjeżdżają do zajezdni Zatorze (d)."]),
    dict(number=2, name="2",
         stops=["Żabiniec Pętla", "Żabiniec", "Żytnia", "Żeromskiego", "Żwirki i Wigury", "Dworzec Autobusowy",
                "Poczta Główna", "Rynek Główny", "Ratusz", "Świętokrzyska", "Śniadeckich", "Łąkowa", "Łąki"],
         minutes=[2, 1, 2, 2, 3, 2, 2, 1, 2, 2, 2, 2],
         variants=[("from", "Rynek Główny", 5)],
         service=CITY,
         marks={"n": lambda day, t, out: t % 20 == 0, "x": lambda day, t, out: day <= SATURDAYS and t >= 20 * 60}),
    dict(number=3, name="3",
         stops=["Dworzec Główny", "Dworzec Autobusowy", "Teatr Miejski", "Urząd Wojewódzki", "Chopina", "Moniuszki",
                "Uniwersytet", "Politechnika", "Akademiki"],
         minutes=[2, 2, 2, 3, 1, 2, 2, 2],
         variants=[("express", ["Teatr Miejski", "Urząd Wojewódzki", "Moniuszki"], 3)],
         service=[runs(("5:30", "7:00", 30), ("7:00", "9:00", 15), ("9:00", "15:00", 30), ("15:00", "18:00", 15),
                       ("18:00", "23:00", 30)),
                  runs(("6:00", "23:00", 40)), runs(("7:00", "23:00", 60)), runs(("7:00", "23:00", 60))],
         notes="Kursy przyspieszone (c) nie zatrzymują się na przystankach Teatr Miejski, Urząd Wojewódzki "
               "i Moniuszki."),
    dict(number=4, name="4",
         stops=["Plac Zamkowy", "Zamek", "Podzamcze", "Nadrzeczna", "Bulwary", "Most Śląski", "Lipowiec", "Lipowa",
                "Klonowa", "Jesionowa", "Dębowa", "Borki", "Borki Leśne"],
         minutes=[1, 2, 2, 2, 2, 3, 1, 2, 1, 2, 3, 2],
         variants=[("short", "Lipowiec", 3)],
         service=CITY,
         marks={"w": lambda day, t, out: day == SATURDAYS and out and t >= 9 * 60 and t % 60 == 0,
                "n": lambda day, t, out: t % 24 == 0}),
    dict(number=5, name="5",
         stops=["Dworzec Główny", "Kolejowa", "Krakowska", "Warszawska", "Aleja Przyjaźni", "Wola Tarnelska",
                "Lotnisko Tarnel"],
         minutes=[2, 3, 2, 3, 4, 5],
         variants=[("short", "Wola Tarnelska", 4)],
         service=[runs(("4:30", "23:30", 30)), runs(("4:30", "23:30", 40)), runs(("5:00", "23:00", 45)),
                  runs(("5:00", "23:00", 60))],
         marks={"k": lambda day, t, out: out and t % 60 == 30 and t >= 16 * 60,
                "x": lambda day, t, out: day <= SATURDAYS and t >= 21 * 60}),
    dict(number=6, name="6",
         stops=["Rynek", "Sienkiewicza", "Prusa", "Reymonta", "Szpital Miejski", "Ośrodek Zdrowia", "Brzozowa",
                "Świerkowa", "Sosnowa", "Osiedle Przylesie"],
         minutes=[2, 2, 1, 3, 1, 2, 2, 1, 2],
         variants=[("from", "Szpital Miejski", 6), ("depot", [("Kościuszki", 3), ("Zatorze", 3),
                                                              ("Zajezdnia Zatorze", 2)])],
         service=CITY,
         marks={"n": lambda day, t, out: t % 30 == 0}),
    dict(number=7, name="7",
         stops=["Dworzec Autobusowy", "Kościuszki", "Zatorze", "Przemysłowa", "Fabryczna", "Ślusarska", "Łukasiewicza",
                "Elektrociepłownia", "Strefa Przemysłowa"],
         minutes=[3, 2, 2, 2, 1, 2, 3, 2],
         variants=[("short", "Fabryczna", 3)],
         service=[runs(("4:40", "7:00", 20), ("7:00", "13:40", 60), ("13:40", "15:20", 20), ("15:20", "22:40", 60)),
                  runs(("5:20", "15:00", 60)), [], []],
         notes="Linia nie kursuje w niedziele i święta."),
    dict(number=8, name="8",
         stops=["Galeria Tarnelska", "Hala Targowa", "Śródmieście", "Kościelna", "Katedra", "Łokietka", "Łódzka",
                "Ściegiennego", "Cmentarz Komunalny", "Cmentarz Komunalny - Brama Południowa"],
         minutes=[2, 1, 2, 1, 3, 2, 2, 3, 2],
         variants=[("short", "Cmentarz Komunalny", 2)],
         service=CITY,
         marks={"x": lambda day, t, out: day <= SATURDAYS and t >= 20 * 60}),
    dict(number=9, name="9",
         stops=["Stadion Miejski", "Hala Sportowa", "Pływalnia Miejska", "Grunwaldzka", "Matejki", "Wyspiańskiego",
                "Paderewskiego", "Skłodowskiej-Curie", "Rynkowa", "Mickiewicza", "Cicha", "Spokojna",
                "Osiedle Kościuszki"],
         minutes=[1, 2, 2, 2, 1, 2, 1, 2, 1, 2, 1, 2],
         variants=[],
         service=CITY,
         marks={"n": lambda day, t, out: t % 40 == 0}),
    dict(number=10, name="10",
         stops=["Żabiniec Pętla", "Polna", "Ogrodowa", "Kwiatowa", "Różana", "Tulipanowa", "Osiedle Północ", "Żurawia",
                "Dworzec Autobusowy", "Plac Wolności", "Świętokrzyska", "Źródlana", "Park Źródlany",
                "Ogród Botaniczny"],
         minutes=[2, 1, 1, 2, 1, 2, 2, 3, 2, 2, 2, 1, 2],
         variants=[("short", "Dworzec Autobusowy", 3), ("from", "Dworzec Autobusowy", 3)],
         service=CITY,
         marks={"x": lambda day, t, out: day <= SATURDAYS and t >= 20 * 60}),
    dict(number=11, name="11",
         stops=["Dworzec Główny", "Kolejowa", "Gdańska", "Kopernika", "Poznańska", "Wrocławska", "Lubelska",
                "Rzeszowska", "Wola Tarnelska", "Wola Tarnelska Szkoła", "Wola Tarnelska Kościół"],
         minutes=[2, 3, 2, 3, 2, 2, 3, 4, 2, 2],
         variants=[("short", "Wola Tarnelska", 3)],
         service=SUBURBAN,
         marks={"n": lambda day, t, out: t % 120 == 0},
         notes="Linia podmiejska. W święta nie kursuje."),
    dict(number=12, name="12",
         stops=["Osiedle Słoneczne Pętla", "Gwiaździsta", "Księżycowa", "Wesoła", "Osiedle Radość",
                "Zespół Szkół Technicznych", "Szpital Miejski", "Chopina", "Uniwersytet", "Politechnika"],
         minutes=[2, 1, 2, 2, 3, 2, 3, 2, 2],
         variants=[("short", "Zespół Szkół Technicznych", 0)],
         service=[runs(("5:30", "22:30", 30)), runs(("6:30", "22:30", 40)), runs(("7:00", "22:00", 60)),
                  runs(("7:00", "22:00", 60))],
         extra=[(WORKDAYS, "short", ["7:05", "7:25", "13:35"], "s")]),
    dict(number=13, name="13",
         stops=["Podzamcze", "Rybacka", "Młyńska", "Młynówka", "Bolesława Chrobrego", "Mieszka I", "Królowej Jadwigi",
                "Piastowska", "Jagiellońska", "Rynek Główny", "Dworzec Autobusowy", "Zatorze", "Oczyszczalnia"],
         minutes=[2, 1, 2, 2, 1, 2, 2, 1, 3, 3, 3, 4],
         variants=[("short", "Zatorze", 4), ("from", "Rynek Główny", 4)],
         service=CITY,
         marks={"n": lambda day, t, out: t % 36 == 0}),
    dict(number=14, name="14",
         stops=["Wola Tarnelska Szkoła", "Wola Tarnelska", "Aleja Przyjaźni", "Konopnickiej", "Orzeszkowej", "Szkolna",
                "Zespół Szkół Technicznych"],
         minutes=[2, 4, 3, 2, 2, 2],
         variants=[],
         service=[runs(("6:10", "8:00", 25), ("12:00", "17:00", 50)), [], [], []],
         marks={"s": lambda day, t, out: t < 8 * 60 or (not out and t >= 13 * 60)},
         notes="Linia kursuje tylko w dni robocze."),
    dict(number=15, name="15",
         stops=["Borki Leśne", "Grabowa", "Wiązowa", "Dębowa", "Lipowiec", "Most Śląski", "Bulwary", "Plac Zamkowy",
                "Katedra", "Rynek", "Dworzec Główny"],
         minutes=[2, 2, 2, 3, 3, 2, 2, 2, 2, 3],
         variants=[("depot", [("Kolejowa", 2), ("Gdańska", 3), ("Zatorze", 3), ("Zajezdnia Zatorze", 2)])],
         service=[runs(("5:00", "22:00", 30)), runs(("6:00", "22:00", 60)), runs(("7:00", "21:00", 60)),
                  runs(("7:00", "21:00", 60))]),
    dict(number=16, name="16",
         stops=["Łąki", "Śniadeckich", "Ściegiennego", "Łukasiewicza", "Kopernika", "Gdańska", "Zatorze"],
         minutes=[2, 3, 3, 2, 2, 3],
         variants=[("from", "Łukasiewicza", 4)],
         service=[runs(("5:15", "20:15", 30)), runs(("6:15", "20:15", 60)), runs(("8:15", "20:15", 60)), []],
         marks={"n": lambda day, t, out: t % 60 == 15},
         notes="W niedziele kursy co godzinę; w święta linia nie kursuje."),
    dict(number=17, name="17",
         stops=["Dworzec Autobusowy", "Poczta Główna", "Kościelna", "Łokietka", "Cmentarz Komunalny",
                "Cmentarz Komunalny - Brama Południowa"],
         minutes=[2, 2, 3, 3, 2],
         variants=[],
         service=[[], runs(("8:00", "18:00", 60)), runs(("8:00", "18:00", 30)),
                  runs(("8:00", "18:00", 60))],
         extra=[(HOLIDAYS, "a", runs(("8:30", "17:30", 60)), "ś"), (HOLIDAYS, "b", runs(("9:00", "18:00", 60)), "ś")],
         notes="Linia cmentarna: kursuje w soboty, niedziele i święta."),
    dict(number=20, name="20", loop=True,
         stops=["Dworzec Główny", "Dworzec Autobusowy", "Żwirki i Wigury", "Żeromskiego", "Osiedle Północ",
                "Stadion Miejski", "Uniwersytet", "Szpital Miejski", "Osiedle Słoneczne", "Łąkowa", "Łokietka",
                "Kościuszki", "Dworzec Główny"],
         minutes=[2, 3, 2, 3, 3, 3, 3, 4, 4, 3, 3, 3],
         variants=[("short", "Szpital Miejski", 4)],
         service=[runs(("5:00", "23:00", 20)), runs(("6:00", "23:00", 30)), runs(("6:30", "22:30", 40)),
                  runs(("6:30", "22:30", 40))],
         notes="Linia okrężna: kursuje zgodnie z ruchem wskazówek zegara."),
    dict(number=101, name="N1",
         stops=["Dworzec Główny", "Plac Wolności", "Rynek Główny", "Mickiewicza", "Słoneczna", "Osiedle Słoneczne",
                "Osiedle Słoneczne Pętla"],
         minutes=[3, 2, 3, 3, 2, 1],
         variants=[],
         service=[runs(("23:00", "28:30", 30))] * 4,
         marks={"k": lambda day, t, out: out and t % 60 == 30},
         notes="Linia nocna."),
    dict(number=102, name="N2",
         stops=["Dworzec Główny", "Dworzec Autobusowy", "Żeromskiego", "Żabiniec", "Żabiniec Pętla"],
         minutes=[3, 4, 3, 2],
         variants=[],
         service=[runs(("23:15", "28:15", 60))] * 4,
         notes="Linia nocna."),
]

LAYOVER = 5  # minutes a bus waits at the far end before it goes back


def letter(v):
    return "abcdefghij"[v]


def hhmm(t):
    return "%d:%02d" % (t // 60, t % 60)


def build_line(plan):
    stops = plan["stops"]
    gaps = plan["minutes"]
    assert len(gaps) == len(stops) - 1, plan["number"]
    out_offsets = [0]
    for gap in gaps:
        out_offsets.append(out_offsets[-1] + gap)
    n = len(stops)
    loop = plan.get("loop", False)
    depot = next((v[1] for v in plan["variants"] if v[0] == "depot"), [])

    # The route: outbound, then back (unless a loop), then the way to the depot.
    route = list(stops) if loop else stops + stops[-2::-1]
    back_start = n - 1  # route position where inbound runs start
    route += [stop for stop, _ in depot]
    width = len(route)

    def row(cells):
        """The row of a variant as description cells: minutes, "-" or None (ended)."""
        while cells and cells[-1] is None:
            cells.pop()
        return cells

    variants = []  # (kind, cells)
    # a: outbound (the whole loop for a loop line).
    variants.append(("a", row([*out_offsets] + [None] * (width - n))))
    inbound = None
    if not loop:
        back = [0]
        for gap in reversed(gaps):
            back.append(back[-1] + gap)
        inbound = ["-"] * back_start + back
        variants.append(("b", row(inbound + [None] * len(depot))))
    for variant in plan["variants"]:
        kind = variant[0]
        if kind == "short":
            end = stops.index(variant[1])
            variants.append(("short", row(out_offsets[:end + 1] + [None] * (width - end - 1))))
        elif kind == "from":
            # An inbound run from a stop on the way back.
            start = back_start + (n - 1 - stops.index(variant[1]))
            cells = ["-"] * start
            t = 0
            for p in range(start, back_start + n):
                cells.append(t)
                if p + 1 < back_start + n:
                    t += gaps[n - 2 - (p - back_start)]
            variants.append(("from", row(cells + [None] * len(depot))))
        elif kind == "express":
            skipped = set(variant[1])
            cells, saved = [], 0
            for p, stop in enumerate(stops):
                if stop in skipped:
                    cells.append("-")
                    saved += 1
                else:
                    cells.append(out_offsets[p] - saved)
            variants.append(("express", row(cells + [None] * (width - n))))
        elif kind == "depot":
            cells = list(inbound)
            t = cells[-1]
            for _, gap in depot:
                t += gap
                cells.append(t)
            variants.append(("depot", row(cells)))
    assert 2 <= len(variants) <= 4, plan["number"]

    index = {kind: v for v, (kind, _) in enumerate(variants)}
    kinds = {v[0]: v for v in plan["variants"]}
    marks = plan.get("marks", {})
    out_time = out_offsets[-1]

    def mark_bits(day, t, out):
        bits = 0
        for mark, rule in marks.items():
            if rule(day, t, out):
                bits |= 1 << BIT[mark]
        return bits

    departures = {}
    for day in range(4):
        entries = []  # (stored minutes, variant, marks)
        times = plan["service"][day]
        for i, t in enumerate(times):
            v = index["a"]
            for kind in ("short", "express"):
                every = kinds.get(kind, (None, None, 0))[2]
                if every and i % every == every - 1:
                    v = index[kind]
            entries.append((t, v, mark_bits(day, t, True)))
        if not loop:
            back_times = [t + out_time + LAYOVER for t in times]
            for i, t in enumerate(back_times):
                v = index["b"]
                every = kinds.get("from", (None, None, 0))[2]
                if "depot" in index and i >= len(back_times) - 2:
                    v = index["depot"]
                elif every and i % every == every - 1:
                    # Its minute 0 is further along, at the stop where it starts.
                    start = stops.index(kinds["from"][1])
                    t += sum(gaps[start:])
                    v = index["from"]
                # Marks follow the bus: its run back carries the marks of its run out.
                entries.append((t, v, mark_bits(day, times[i], False)))
        for target_day, kind, extra_times, mark in plan.get("extra", []):
            if target_day == day:
                for t in (minutes(x) if isinstance(x, str) else x for x in extra_times):
                    entries.append((t, index[kind], 1 << BIT[mark]))
        entries.sort()
        if len(entries) > CAPACITY[day]:
            sys.exit("line %s, %s: %d departures, the table holds %d" % (plan["name"], DAY_KEYS[day], len(entries),
                                                                          CAPACITY[day]))
        text = []
        for t, v, bits in entries:
            item = hhmm(t)
            if v or bits:
                item += " " + letter(v)
            if bits:
                item += " " + "".join(MARKS[k]["letter"] for k in range(8) if bits >> k & 1)
            text.append(item)
        departures[DAY_KEYS[day]] = text

    rows = []
    for p, stop in enumerate(route):
        cells = [stop]
        for _, variant_cells in variants:
            cells.append(variant_cells[p] if p < len(variant_cells) else None)
        while cells[-1] is None:
            cells.pop()
        rows.append(cells)

    inner = stops[1:-1]
    description = ""
    for stop in inner:
        candidate = (description + ", " if description else "") + stop
        if len(candidate) > 190:
            break
        description = candidate
    line = {
        "number": plan["number"],
        "name": plan["name"],
        "endStops": stops[0] + " - " + stops[-1],
        "routeDescription": description,
    }
    if "notes" in plan:
        line["notes"] = plan["notes"]
    line["route"] = rows
    line["departures"] = departures
    return line


def main():
    lines = [build_line(plan) for plan in LINES]
    used = {row[0] for line in lines for row in line["route"]}
    unused = [name for name in STOP_NUMBER if name not in used]
    assert not unused, unused
    stops = []
    for name, number in sorted(STOP_NUMBER.items(), key=lambda item: item[1]):
        stop = {"number": number, "name": name}
        if name == "Zajezdnia Zatorze":
            stop["lines"] = []  # passengers do not board at the depot
        stops.append(stop)
    network = {
        "version": "3.2",
        "date": "2024-09-02",
        "notes": NOTES,
        "marks": MARKS,
        "stopFile": {"version": "3.1", "date": "2024-08-20"},
        "stops": stops,
        "lines": lines,
    }
    json.dump(network, sys.stdout, ensure_ascii=False, indent=1)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
