#pragma once
// The options of the timetable sheet as the print window's controls hold
// them, in one plain value that the layout reads at the moment of drawing.

#include <QFont>
#include <array>

#include "timetable/records.h"

// The font that every text of the sheet starts with: the print window's own.
QFont DefaultSheetFont();

struct SheetOptions {
    enum class Order {
        DownColumns,  // rbKolumny: the hours fill one column after the other
        AcrossRows,   // rbWiersze: the hours fill one row after the other
    };

    bool showStopName = true;               // cbPrzystanek
    bool showLine = true;                   // cbNazwa
    bool oneRowHeader = true;               // cbNiN; only when both of the above are on
    bool showHourMarks = true;              // cbOznaczenia: the destination letters
    bool showHourMarksLegend = true;        // cbLegendaOznaczen
    bool showAdditionalMarks = true;        // cbOznaczeniaDodatkowe
    bool showAdditionalMarksLegend = true;  // cbLegendaOznDod
    bool showDayNames = true;               // cbDni
    bool noColours = false;                 // cbKolory: every letter black
    // Day type -> printed: cbRobocze, cbSoboty, cbNiedziele, cbSwieta.
    std::array<bool, kDayTypeCount> dayTypes{true, false, false, false};
    Order order = Order::DownColumns;
    int columns = 1;  // cseKolumny, 1 to 100

    QFont stopNameFont = DefaultSheetFont();               // btnZF1
    QFont lineFont = DefaultSheetFont();                   // btnZF2
    QFont hourMarksLegendFont = DefaultSheetFont();        // btnZF3
    QFont additionalMarksLegendFont = DefaultSheetFont();  // btnZF4
    QFont dayNamesFont = DefaultSheetFont();               // btnZF5
    QFont hoursFont = DefaultSheetFont();                  // bbtnFont: times, letters and marks
};
