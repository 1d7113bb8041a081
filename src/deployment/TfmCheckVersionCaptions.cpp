// The version check window's texts: English for "ANG", Slovenian for "SLO", and no messages or grid titles otherwise.
#include "deployment/TfmCheckVersion.h"

#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace deployment {

// The texts are chosen by main_.currLanguage. "ANG" sets only the messages and the grid titles,
// and keeps the English widget texts from the build steps. "SLO" also relabels the window and its
// widgets. Any other value, for example an empty one, leaves the messages empty, so an equal
// compare would show an empty message box.
void TfmCheckVersion::setCaptions() {
    const QString& language = main_.currLanguage;
    if (language == QStringLiteral("ANG")) {
        nizPrep = QStringLiteral("File is Prepared");
        nizPreparing = QStringLiteral("PREPARING");
        nizNeObstaja = QStringLiteral("not EXIST");
        nizCreating = QStringLiteral("CREATING");
        MessCre = QStringLiteral("Creating New Version File. Are You Sure?");
        nizEnaka = QStringLiteral("Object Versions are Equal");
        // The fourth English title is left empty, while the Slovenian one names it "Verzija".
        sgRes->setHorizontalHeaderLabels({QStringLiteral("Object Type"), QStringLiteral("Object Name"),
                                          QStringLiteral("Expected Version"), QString()});
        return;
    }
    if (language != QStringLiteral("SLO")) {
        // Neither language: the messages and grid titles stay empty.
        sgRes->setHorizontalHeaderLabels({QString(), QString(), QString(), QString()});
        return;
    }
    // Only the Slovenian branch goes past the grid titles to relabel the title bar, labels,
    // buttons and tab.
    nizPrep = QStringLiteral("Datoteka je pripravljena");
    nizPreparing = QStringLiteral("PRIPRAVLJAM");
    nizNeObstaja = QStringLiteral("ne OBSTAJA");
    nizCreating = QStringLiteral("KREIRAM");
    MessCre = QStringLiteral("Kreiranje nove verzije. Ali si prepričan?");
    nizEnaka = QStringLiteral("Verzije objektov so enake!");
    sgRes->setHorizontalHeaderLabels({QStringLiteral("Tip objekta"), QStringLiteral("Ime Objekta"),
                                      QStringLiteral("Pričakovana verzija"), QStringLiteral("Verzija")});
    setWindowTitle(QStringLiteral("PREVERJANJE VERZIJ PL/SQL OBJEKTOV"));
    laOwner->setText(QStringLiteral("Lastnik:"));
    laVersionFile->setText(QStringLiteral("Datoteka:"));
    laType->setText(QStringLiteral("Tip:"));
    btStart->setText(QStringLiteral("&Primerjaj"));
    brShowVersion->setText(QStringLiteral("&Verzije"));
    btCrVerFile->setText(QStringLiteral("&Kreiraj dat."));
    cbTimestamp->setText(QStringLiteral("Časovna primerjava"));
    btExit->setText(QStringLiteral("&Izhod"));
    // indexOf looks the tab up rather than assuming its position.
    pcMain->setTabText(pcMain->indexOf(TabVersion), QStringLiteral("Testiranje verzije"));
}

} // namespace deployment
