// The disabled references window's texts: English always, Slovenian over them when the language is "SLO".
#include "maintenance/TfmDisRef.h"

#include "workspace/Workspace.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace maintenance {

// English texts are set on every call, so any language other than "SLO" keeps them and leaves
// every widget's text untouched. Only "SLO" overwrites both working texts and the captions below.
void TfmDisRef::setCaptions() {
    nizWorking = QStringLiteral("Searching");
    nizEnabling = QStringLiteral("Enabling");
    // The comparison is exact and case-sensitive, so "slo" or "SLO " is treated like any other
    // language and stops here.
    if (main_.currLanguage != QStringLiteral("SLO"))
        return;
    nizWorking = QStringLiteral("Iščem");
    nizEnabling = QStringLiteral("Vklop konstrainta");
    Label1->setText(QStringLiteral("Tabela:"));
    Label2->setText(QStringLiteral("Kolona:"));
    Label3->setText(QStringLiteral("Lastnik:"));
    btNapake->setText(QStringLiteral("&Napake"));
    btEnable->setText(QStringLiteral("&Vklop"));
    btExit->setText(QStringLiteral("&Izhod"));
    btRefrNap->setToolTip(QStringLiteral("Osveži"));
    spCapture->setToolTip(QStringLiteral("Kopiraj poizvedbo v clipboard"));
    setWindowTitle(QStringLiteral("Nevklopljeni konstrainti"));
}

} // namespace maintenance
