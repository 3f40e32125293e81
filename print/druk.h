#pragma once
// TfrmDruk: the print window. It prints the timetable sheet of the line and
// stop chosen in the main window: the sheet's options on its left half, a live
// preview of the sheet on its right half, one page printed at each press of
// "&Drukuj". It builds its own copy of the sheet data from the hand-over record
// when it is created, and rebuilds it after the user has chosen the hours to
// print in the hour chooser.
//
// Modal over the main window: the line, the stop and its passage cannot change
// while it is open. Every opening starts from the defaults of the form.

#include <QDialog>
#include <QFont>
#include <array>
#include <memory>

#include "print/arkusz.h"
#include "print/opcje.h"
#include "print/parametry.h"

class PaintBox;
class Printer;
class QCheckBox;
class QFontDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMessageBox;
class QPainter;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QToolButton;

class TfrmDruk : public QDialog {
    Q_OBJECT

public:
    // Builds the sheet from the record at once. Prints to `printer` (not
    // owned) when given, otherwise to the system's current printer, or to PDF
    // files when no printer is installed.
    explicit TfrmDruk(const Parametry_& parametry, QWidget* owner = nullptr, Printer* printer = nullptr);
    ~TfrmDruk() override;

    // The window's own copy of the sheet data; the hour chooser reads the
    // chooser texts and writes the hour selection.
    TArkusz& Sheet() { return m_sheet; }
    const TArkusz& Sheet() const { return m_sheet; }
    // The options as the controls and the six fonts hold them now.
    SheetOptions Options() const;

    // Unchecks, in the four lists of the hour chooser (working days,
    // Saturdays, Sundays, holidays), the final hours: the departures of the
    // variants whose last stop is the selected stop at the selected passage.
    // True when there is at least one such departure, whether or not its
    // item was checked before. Never checks an item.
    bool UncheckFinalHours(const std::array<QListWidget*, kDayTypeCount>& lists);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateForm();
    void CreateHoursOptions();
    void CreateTextOptions();
    void CreateButtons();
    void CreatePreview();
    void ConnectHandlers();

    void FormShow();
    void cbPrzystanekClick();
    // The day-type rule of cbRobocze, cbSoboty, cbNiedziele and cbSwieta.
    void cbRoboczeClick(QCheckBox* clicked);
    void bbtnFontClick();
    // btnZF1 to btnZF5: the font of one part of the sheet.
    void btnZFClick(QFont& font);
    void btnWybierzGodzinyClick();
    void sbPomocClick();
    void sbDrukujClick();
    void sbZanknijClick();
    void pbPaint(QPainter& painter);
    // Gives pb the proportions of the printer's page at the screen's resolution.
    void FitPreviewToPage();

    // Runs the font dialog on a copy of the font; true when the user confirmed
    // and the font has become the dialog's.
    bool ChooseFont(QFont& font);
    void ShowHoursFontName();
    // Tells which file a page went to when there is no printer, without
    // holding up the window.
    // The box naming the PDF file, and why in its folder where the note says.
    void ShowPdfNotice(const QString& file, const QString& note = {});
    // "Otwórz plik" and "Otwórz folder" of that box: where the desktop cannot
    // open the file, the box says so and names the folder that holds it.
    void OpenPdfClick();
    void OpenFolderClick();
    // Shows the box again after a failed open, its OK the button of Enter.
    void ShowNoticeWithOk();

    std::unique_ptr<Printer> m_ownPrinter;  // the current printer, when none was given
    Printer* m_printer = nullptr;           // where the pages go; not owned when given
    TArkusz m_sheet;                        // the sheet data, built from the hand-over record

    QFont m_stopNameFont = DefaultSheetFont();               // btnZF1
    QFont m_lineFont = DefaultSheetFont();                   // btnZF2
    QFont m_hourMarksLegendFont = DefaultSheetFont();        // btnZF3
    QFont m_additionalMarksLegendFont = DefaultSheetFont();  // btnZF4
    QFont m_dayNamesFont = DefaultSheetFont();               // btnZF5
    QFont m_hoursFont = DefaultSheetFont();                  // bbtnFont, named in labFont

    QFrame* Bevel2 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* labFont = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* bbtnFont = nullptr;
    QSpinBox* cseKolumny = nullptr;
    QPushButton* btnWybierzGodziny = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* cbRobocze = nullptr;
    QCheckBox* cbSoboty = nullptr;
    QCheckBox* cbNiedziele = nullptr;
    QCheckBox* cbSwieta = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* rbKolumny = nullptr;
    QRadioButton* rbWiersze = nullptr;
    QCheckBox* cbPrzystanek = nullptr;
    QPushButton* btnZF1 = nullptr;
    QCheckBox* cbNazwa = nullptr;
    QPushButton* btnZF2 = nullptr;
    QCheckBox* cbOznaczenia = nullptr;
    QCheckBox* cbLegendaOznaczen = nullptr;
    QPushButton* btnZF3 = nullptr;
    QCheckBox* cbOznaczeniaDodatkowe = nullptr;
    QCheckBox* cbLegendaOznDod = nullptr;
    QPushButton* btnZF4 = nullptr;
    QCheckBox* cbNiN = nullptr;
    QCheckBox* cbDni = nullptr;
    QPushButton* btnZF5 = nullptr;
    QCheckBox* cbKolory = nullptr;
    QToolButton* sbPomoc = nullptr;
    QToolButton* sbDrukuj = nullptr;
    QToolButton* sbZanknij = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* labUwaga = nullptr;
    QScrollArea* sb = nullptr;
    QWidget* m_sbContents = nullptr;  // the scrolled area of sb, holding pb with its margin
    PaintBox* pb = nullptr;
    QFontDialog* fd = nullptr;
    QMessageBox* m_pdfNotice = nullptr;   // made at the first page that goes to a file
    QPushButton* m_openFile = nullptr;    // in m_pdfNotice, hidden once the file could not be opened
    QPushButton* m_openFolder = nullptr;  // in m_pdfNotice, shown once the file could not be opened
};
