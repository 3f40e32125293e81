#pragma once
// TfrmPlakat: the preview of a stop's poster. The lines of the stop to put on
// it (all at first), the paper (A4 or A3), the pages as they will be printed,
// and saving them as a PDF file or printing them.

#include <QDialog>
#include <cstdint>

#include "poster/plakat.h"
#include "poster/plakat_rysuj.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

class TfrmPlakat : public QDialog {
    Q_OBJECT

public:
    // Builds the poster of the stop from the files; throws EBrakDanych when there is no such stop.
    TfrmPlakat(const TPlik& plik, std::int32_t stopNumber, QWidget* parent = nullptr);

    const TPlakat& Poster() const { return m_poster; }
    const PosterLayout& Layout() const { return m_layout; }
    PosterPaper Paper() const;
    // The tables of the lines ticked in the list, in the poster's order.
    std::vector<int> ChosenTables() const;

    // Writes the pages to the file; false, with a message box, when it cannot.
    bool SaveTo(const QString& file);

private:
    void Relayout();
    void btnZapiszClick();
    void btnDrukujClick();

    TPlakat m_poster;
    PosterLayout m_layout;  // of the chosen tables on the chosen paper
    QListWidget* lbLinie = nullptr;
    QComboBox* cbPapier = nullptr;
    QLabel* labStrony = nullptr;
    QVBoxLayout* m_pages = nullptr;  // one image label per page of the preview
    QPushButton* btnZapisz = nullptr;
    QPushButton* btnDrukuj = nullptr;
    QPushButton* btnPomoc = nullptr;
    QPushButton* btnZamknij = nullptr;
};
