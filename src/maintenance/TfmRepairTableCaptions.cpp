// The table repair window's texts: English always, Slovenian over them when the language is "SLO".
#include "maintenance/TfmRepairTable.h"

#include "workspace/Workspace.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace maintenance {

// The English texts are always assigned first and are the defaults. Only a language of exactly
// "SLO" overwrites them. The widget texts set while building the layout are already English, so
// for other languages only the message strings change. nizNiKopije and nizNiBrisanja take %1 as
// the actual count and %2 as the expected one. For example, with error row 101, expected rows
// gives 100.
void TfmRepairTable::setCaptions() {
    nizNotExists = QStringLiteral("Table does not exists");
    nizCount = QStringLiteral("Counting");
    nizDel = QStringLiteral("Deleting records");
    nizNiNi = QStringLiteral("No parameters");
    nizCopy = QStringLiteral("Copying records");
    nizCopyEnd = QStringLiteral("End of copying records");
    nizCrEnd = QStringLiteral("End of creating table");
    nizPoprIndex = QStringLiteral("Some of indexes are broken !");
    nizBerljivi = QStringLiteral("All rows are readable");
    nizVrstica = QStringLiteral("The row number must be a whole number from 1 on.");
    nizNiKopije = QStringLiteral("The new table holds %1 rows instead of %2: nothing was deleted.");
    nizNiBrisanja = QStringLiteral("The delete would have removed %1 rows instead of %2: it was rolled back.");
    // For any language other than SLO nothing below runs, so the widgets keep their English
    // labels.
    if (main_.currLanguage != QStringLiteral("SLO"))
        return;
    nizNotExists = QStringLiteral("Tabela ne obstaja");
    nizCount = QStringLiteral("Štetje zapisov");
    nizDel = QStringLiteral("Brisanje zapisov");
    nizNiNi = QStringLiteral("Pomanjkljivi podatki");
    nizCopy = QStringLiteral("Kopiranje ostalih zapisov");
    nizCopyEnd = QStringLiteral("Kopiranje zapisov končano");
    nizCrEnd = QStringLiteral("Tabela je kreirana");
    nizPoprIndex = QStringLiteral("Nekateri indexi na tabeli so pokvarjeni !");
    nizBerljivi = QStringLiteral("Vsi zapisi so berljivi");
    nizVrstica = QStringLiteral("Številka zapisa mora biti celo število, vsaj 1.");
    nizNiKopije = QStringLiteral("Nova tabela ima %1 zapisov namesto %2: nič ni brisano.");
    nizNiBrisanja = QStringLiteral("Brisanje bi odstranilo %1 zapisov namesto %2: preklicano je.");
    // From here on the widgets are written, so this method has to run after buildLayout.
    Label1->setText(QStringLiteral("Lastnik:"));
    Label2->setText(QStringLiteral("Tabela:"));
    btOsvezi->setToolTip(QStringLiteral("Osveži"));
    btKonec->setText(QStringLiteral("Konec"));
    // The tab pages are found by indexOf, which works only once they have been added to pcRepair.
    pcRepair->setTabText(pcRepair->indexOf(tabDBMS), QStringLiteral("DBMS_REPAIR metoda"));
    pcRepair->setTabText(pcRepair->indexOf(tabRocno), QStringLiteral("Ročna metoda"));
    Label3->setText(QStringLiteral("Popravljenih zapisov:"));
    btFIndErrorRepair->setText(QStringLiteral("Išči napake"));
    Label4->setText(QStringLiteral("Nova tabela:"));
    btCreateNew->setText(QStringLiteral("Kreiranje nove tabele"));
    laUseIndex->setText(QStringLiteral("Uporabi index:"));
    btAddRec->setText(QStringLiteral("Dodaj zapise"));
    btFindError->setText(QStringLiteral("Išči napake"));
    setWindowTitle(QStringLiteral("Popravi tabelo"));
}

} // namespace maintenance
