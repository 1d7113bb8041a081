// The structure validation window's texts: English always, Slovenian over them when the language is "SLO".
#include "maintenance/TfmValiStru.h"

#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace maintenance {

void TfmValiStru::setCaptions() {
    // The end message always has a value; the widgets keep the English texts given in buildLayout.
    nizKonec = QStringLiteral("END OF ANALYZING TABLES");
    // Only an exact "SLO" switches language; the filter label stays as it was built.
    if (main_.currLanguage != QStringLiteral("SLO"))
        return;
    nizKonec = QStringLiteral("KONEC ANALIZIRANJA TABEL");
    Label1->setText(QStringLiteral("Lastnik:"));
    btRefresh->setToolTip(QStringLiteral("Osveži"));
    btRepair->setText(QStringLiteral("&Popravi"));
    btExit->setText(QStringLiteral("&Izhod"));
    Label3->setText(QStringLiteral("ANALIZIRANJE TABELE:"));
    cbCascade->setText(QStringLiteral("Kaskadno"));
    btAnal->setText(QStringLiteral("Analiza izbrane tabele"));
    btAnalAll->setText(QStringLiteral("Analiza vseh tabel"));
    btCancel->setText(QStringLiteral("Prekini"));
}

} // namespace maintenance
