/*
 * Shows a stop's poster as page pictures beside a list of its tables, and saves or prints the
 * pages. The poster's data is built once, in the constructor; a changed check mark or paper size
 * only runs Relayout, which replaces m_layout and the preview. Saving and printing use that same
 * m_layout with the current Paper(), so they put out the pages last previewed. Row i of the list
 * stands for table i of m_poster, and ChosenTables depends on that order.
 */
#include "poster/plakat_okno.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/desktop.h"
#include "platform/kontrolki.h"
#include "poster/plakat_pdf.h"
#include "text/cp1250.h"

using namespace Qt::StringLiterals;

namespace {

const QString kHelpTopic = u"tramrok.chm::/html/plakat.htm"_s;

// The preview's scale: a page of A4 about as wide as half a screen.
constexpr double kPreviewPixelsPerPoint = 0.9;

// A file name made of the stop's name: letters, digits, "-" and "_" only.
QString FileNameOf(const QString& stopName)
{
    // Letters outside ASCII stay, and each replaced character gives its own underscore: "Rynek
    // Główny" becomes "Rynek_Główny.pdf". Only an empty name falls back to "plakat.pdf".
    QString name;
    for (const QChar c : stopName)
        name += c.isLetterOrNumber() ? c : u'_';
    return (name.isEmpty() ? u"plakat"_s : name) + u".pdf"_s;
}

}  // namespace

// BuildPoster runs before the body, so when it throws for an unknown stop no control has been made
// yet.
TfrmPlakat::TfrmPlakat(const TPlik& plik, std::int32_t stopNumber, QWidget* parent)
    : QDialog(parent), m_poster(BuildPoster(plik, stopNumber))
{
    setObjectName(u"frmPlakat"_s);
    setWindowTitle(u"Plakat przystanku "_s + FromCp1250(m_poster.stopName));

    lbLinie = new QListWidget(this);
    lbLinie->setObjectName(u"lbLinie"_s);
    for (const PlakatTabela& table : m_poster.tables) {
        QString text = FromCp1250(table.lineName).trimmed() + u" - "_s + FromCp1250(table.direction);
        QStringList others;
        for (const std::string& other : table.otherDestinations)
            others.append(FromCp1250(other));
        if (!others.isEmpty())
            text += u" (także do: "_s + others.join(u", "_s) + u')';
        auto* item = new QListWidgetItem(text, lbLinie);
        // Without ItemIsSelectable a row can be ticked but not selected; the check mark is the
        // only state ChosenTables reads.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    cbPapier = new QComboBox(this);
    cbPapier->setObjectName(u"cbPapier"_s);
    cbPapier->addItems({u"A4"_s, u"A3"_s});
    labStrony = new QLabel(this);
    labStrony->setObjectName(u"labStrony"_s);
    btnZapisz = new QPushButton(u"Zapi&sz..."_s, this);
    btnZapisz->setObjectName(u"btnZapisz"_s);
    btnDrukuj = new QPushButton(u"&Drukuj..."_s, this);
    btnDrukuj->setObjectName(u"btnDrukuj"_s);
    btnPomoc = new QPushButton(u"&Pomoc"_s, this);
    btnPomoc->setObjectName(u"btnPomoc"_s);
    btnZamknij = new QPushButton(u"&Zamknij"_s, this);
    btnZamknij->setObjectName(u"btnZamknij"_s);

    auto* sideWidget = new QWidget(this);
    sideWidget->setFixedWidth(220);
    auto* side = new QVBoxLayout(sideWidget);
    side->setContentsMargins(0, 0, 0, 0);
    auto* linesLabel = new QLabel(u"&Linie:"_s, this);
    auto* paperLabel = new QLabel(u"P&apier:"_s, this);
    NameAfterLabel(lbLinie, linesLabel);
    NameAfterLabel(cbPapier, paperLabel);
    side->addWidget(linesLabel);
    side->addWidget(lbLinie, 1);
    side->addWidget(paperLabel);
    side->addWidget(cbPapier);
    side->addWidget(labStrony);
    side->addWidget(btnZapisz);
    side->addWidget(btnDrukuj);
    side->addWidget(btnPomoc);
    side->addWidget(btnZamknij);

    auto* pages = new QWidget;
    m_pages = new QVBoxLayout(pages);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"sbPodglad"_s);
    scroll->setWidget(pages);
    // The container must follow its layout's size, because Relayout adds and removes pages long
    // after it was handed to the scroll area.
    scroll->setWidgetResizable(true);
    scroll->setBackgroundRole(QPalette::Dark);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(sideWidget);
    layout->addWidget(scroll, 1);
    // As large as the preview wants, within the screen it opens on, so that
    // every control stays on the screen at any size and scaling.
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    QSize size(860, 760);
    // On a screen with 800 by 600 pixels available the limit is 736 by 552, so both sides shrink;
    // on a large screen 860 by 760 stays.
    if (screen != nullptr)
        size = size.boundedTo(screen->availableGeometry().size() * 0.92);
    resize(size);

    // Connected only now, because ticking the rows and filling the paper list emit these signals
    // too, and Relayout needs m_pages, labStrony and both buttons to exist. The call at the end of
    // the constructor makes the first preview instead.
    connect(lbLinie, &QListWidget::itemChanged, this, &TfrmPlakat::Relayout);
    connect(cbPapier, &QComboBox::currentIndexChanged, this, &TfrmPlakat::Relayout);
    connect(btnZapisz, &QPushButton::clicked, this, &TfrmPlakat::btnZapiszClick);
    connect(btnDrukuj, &QPushButton::clicked, this, &TfrmPlakat::btnDrukujClick);
    connect(btnPomoc, &QPushButton::clicked, this, [] { Desktop::DisplayHelpTopic(kHelpTopic); });
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);
    // F1 as in every window; Esc closes the dialog as Zamknij does.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, btnPomoc, &QPushButton::click);
    Relayout();
}

PosterPaper TfrmPlakat::Paper() const
{
    // Index 1 is the second entry added in the constructor, so the order of the entries there must
    // match this test. Any other index, also -1 for no selection, gives A4.
    return cbPapier->currentIndex() == 1 ? PosterPaper::A3 : PosterPaper::A4;
}

std::vector<int> TfrmPlakat::ChosenTables() const
{
    std::vector<int> chosen;
    for (int i = 0; i < lbLinie->count(); ++i)
        if (lbLinie->item(i)->checkState() == Qt::Checked)
            chosen.push_back(i);
    return chosen;
}

void TfrmPlakat::Relayout()
{
    // Stored before anything else is touched: the pictures, the page count and the buttons' state
    // below are all taken from it.
    m_layout = LayOutPoster(m_poster, ChosenTables(), Paper());
    // takeAt only detaches an item, so the label and its layout item are both deleted here. The
    // stretch from the previous run is an item without a widget; deleting its null widget does
    // nothing, and if it stayed it would stand above the new pages.
    while (QLayoutItem* item = m_pages->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const PosterPage& page : m_layout.pages) {
        auto* label = new QLabel;
        // The label is not in the layout yet, so the count is the number of pages already placed,
        // and the first page gets 1. This holds because the layout was emptied and the stretch is
        // added only after the loop.
        label->setAccessibleName(u"Strona %1 plakatu"_s.arg(m_pages->count() + 1));
        label->setPixmap(QPixmap::fromImage(RenderPosterPage(m_poster, page, Paper(), kPreviewPixelsPerPoint)));
        m_pages->addWidget(label, 0, Qt::AlignHCenter);
    }
    // Takes up the spare height, so that a short poster stays at the top of the preview.
    m_pages->addStretch(1);
    labStrony->setText(u"Stron: %1"_s.arg(m_layout.pages.size()));
    // The save and print handlers don't check for an empty layout themselves; disabling the
    // buttons keeps them from being run by a click without pages.
    btnZapisz->setEnabled(!m_layout.pages.empty());
    btnDrukuj->setEnabled(!m_layout.pages.empty());
}

bool TfrmPlakat::SaveTo(const QString& file)
{
    PosterWriteFailure failure;
    if (WritePosterPdf(file, m_poster, m_layout, Paper(), &failure))
        return true;
    // The failure is reported here, so btnZapiszClick can ignore the result.
    QMessageBox::critical(this, windowTitle(), PosterWriteFailureText(file, failure));
    return false;
}

void TfrmPlakat::btnZapiszClick()
{
    const QString file = QFileDialog::getSaveFileName(this, u"Zapisz plakat"_s,
                                                      QDir::home().filePath(FileNameOf(FromCp1250(m_poster.stopName))),
                                                      u"Pliki PDF (*.pdf)"_s);
    // The name is empty when the user cancels the file dialog.
    if (!file.isEmpty())
        SaveTo(file);
}

void TfrmPlakat::btnDrukujClick()
{
    QPrinter printer(QPrinter::HighResolution);
    // Page size and full-page mode are set before the dialog opens, so it starts from the poster's
    // paper. Full-page mode puts the painter's origin at the corner of the paper rather than of
    // the printable area.
    printer.setPageSize(PageSizeOf(Paper()));
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        QMessageBox::critical(this, windowTitle(), u"Nie można drukować."_s);
        return;
    }
    // A successful begin already opens the first page, so newPage is called only between pages:
    // three pages need two calls. Calling it before the first would print a blank sheet.
    bool first = true;
    for (const PosterPage& page : m_layout.pages) {
        if (!first)
            printer.newPage();
        first = false;
        DrawPosterPage(painter, m_poster, page, Paper());
    }
    painter.end();
}
