#include "main/glowna.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/listbox.h"
#include "platform/messagebox.h"

using namespace Qt::StringLiterals;

namespace {

// The help topic for the Help button of a start-up message box.
void StartupHelp(int helpContext)
{
    Desktop::DisplayHelpTopic(helpContext == 2 ? u"tramrok.chm::/html/blendy.htm#2"_s
                                               : u"tramrok.chm::/html/blendy.htm"_s);
}

}  // namespace

TfrmGlowna::TfrmGlowna(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(u"frmGlowna"_s);
    CreateForm();
    m_rememberedRouteSelection = -1;
    m_nearestDeparture = -1;
    setWindowTitle(u"Trambor Komunikacji Miejskiej v."_s + QString::fromUtf16(kProgramVersion));

    if (!OpenDataFiles()) {
        m_startupFailed = true;
        return;
    }
    FinishCreation();
}

TfrmGlowna::~TfrmGlowna()
{
    // The file accessor goes first, closing both data files, then the line timetable.
    m_plik.reset();
    m_linia.reset();
}

void TfrmGlowna::CreateForm()
{
    auto* client = new QWidget(this);
    setCentralWidget(client);
    resize(800, 534);

    panLewy = new QFrame(client);
    panLewy->setObjectName(u"panLewy"_s);
    panLewy->setGeometry(0, 40, 185, 449);
    Label5 = new QLabel(u"Przystanki:"_s, panLewy);
    Label5->setObjectName(u"Label5"_s);
    Label5->setFixedHeight(14);
    lbPrzystanki = new ListBox(panLewy);
    lbPrzystanki->setObjectName(u"lbPrzystanki"_s);
    lbPrzystanki->SetItemHeight(13);
    auto* left = new QVBoxLayout(panLewy);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(Label5);
    left->addWidget(lbPrzystanki, 1);
}

bool TfrmGlowna::OpenDataFiles()
{
    using Buttons = MessageBoxHelp::Buttons;
    auto show = [this](const QString& text, const QString& caption, Buttons buttons, int helpContext) {
        MessageBoxHelp box(this, text, caption, QMessageBox::Critical, buttons, helpContext, StartupHelp);
        return box.Run();
    };

    if (!QFileInfo::exists(u"p.dat"_s)) {
        show(u"Brak pliku p.dat \nPrzeczytaj pomoc"_s, u"Błąd !!!"_s, Buttons::Ok, 1);
        return false;
    }
    if (!QFileInfo::exists(u"l.dat"_s)) {
        show(u"Brak pliku l.dat \nPrzeczytaj pomoc"_s, u"Błąd"_s, Buttons::Ok, 1);
        return false;
    }

    // A file that cannot be opened throws; the entry point reports it.
    m_plik = std::make_unique<TPlik>("l.dat", "p.dat");

    bool failed = false;
    m_plik->ReadStopHeader(m_header);
    if (!StopHeaderAccepted(m_header) &&
        show(u"Plik z danymi przystanków (p.dat) jest nieprawidłowy lub pochodzi z innej wersji programu. "
             u"\nUruchomić program ?"_s,
             u"Błąd !!!"_s, Buttons::YesNo, 2) == MessageBoxHelp::Answer::No)
        failed = true;
    m_plik->ReadLineHeader(m_header);
    if (!LineHeaderAccepted(m_header) &&
        show(u"Plik z danymi linii (l.dat) jest nieprawidłowy lub pochodzi z innej wersji programu. "
             u"\nUruchomić program ?"_s,
             u"Błąd !!!"_s, Buttons::YesNo, 1) == MessageBoxHelp::Answer::No)
        failed = true;
    return !failed;
}

void TfrmGlowna::FinishCreation()
{
    std::vector<std::string> names;
    FillStopList(names, *m_plik);
    lbPrzystanki->AddRawItems(names, true);

    m_linia = std::make_unique<TLinia>(*m_plik);
}
