// The script window's texts in both languages: messages, captions, hints and the status entries.
#include "deployment/TfmScript.h"

#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace deployment {

void TfmScript::setCaptions() {
    const bool slo = main_.currLanguage == QStringLiteral("SLO");
    nizErrorAdd = slo ? QStringLiteral("NAPAKA PRI DODAJANJU SKRIPTE   Številka:") : QStringLiteral("ERROR ON ADDING SCRIPT   Number:");
    nizActScript = slo ? QStringLiteral("VNESI AKTIVNO SKRIPTO") : QStringLiteral("ENTER ACTIVE SCRIPT");
    nizSkrPrazna = slo ? QStringLiteral("SKRIPTA NI PRAZNA :") : QStringLiteral("SCRIPT IS NOT EMPTY :");
    nizRec = slo ? QStringLiteral("ZAPISOV") : QStringLiteral("RECORDS");
    nizNoFile = slo ? QStringLiteral("Definiraj datoteko!") : QStringLiteral("No file defined!");
    nizUspesno = slo ? QStringLiteral("USPEŠNO IZVEDENE SKRIPTE") : QStringLiteral("SCRIPTS EXECUTED OK");
    nizNeuspesno = slo ? QStringLiteral("NEUSPEŠNO IZVEDENE SKRIPTE") : QStringLiteral("SCRIPTS EXECUTED NOK");
    nizEnaUspesno = slo ? QStringLiteral("USPEŠNO IZVEDENA SKRIPTA") : QStringLiteral("SCRIPT EXECUTED OK");
    nizEnaNeUspesno = slo ? QStringLiteral("NEUSPEŠNO IZVEDENA SKRIPTA") : QStringLiteral("SCRIPT EXECUTED NOK");
    nizDoesntExist = slo ? QStringLiteral(" NE OBSTAJA !") : QStringLiteral(" DOESN'T  EXISTS !");
    nizAll = slo ? QStringLiteral("VSI") : QStringLiteral("ALL");
    nizNoRead = slo ? QStringLiteral("NE MOREM PREBRATI DATOTEKE ") : QStringLiteral("CANNOT READ FILE ");
    executor.nizDoesntExist = nizDoesntExist;

    setWindowTitle(slo ? QStringLiteral("IZVAJANJE SKRIPT") : QStringLiteral("EXECUTE SCRIPT"));
    cbShowType->clear();
    if (slo)
        cbShowType->addItems({QStringLiteral("N - NEIZVRŠENI"), QStringLiteral("X - IZVRŠENI"), QStringLiteral("D - BRISANI"),
                              QStringLiteral("E - NAPAKE"), QStringLiteral("A - ") + nizAll});
    else
        cbShowType->addItems({QStringLiteral("N - NOT EXECUTED"), QStringLiteral("X - EXECUTED"), QStringLiteral("D - DELETED"),
                              QStringLiteral("E - ERRORS"), QStringLiteral("A - ") + nizAll});
    cbShowType->setEditText(QStringLiteral("NOT EXECUTED"));

    edFilter->setToolTip(QStringLiteral("Filter on skripts"));
    edNapaka->setToolTip(QStringLiteral("filter on errors"));
    cbAllScripts->setToolTip(QStringLiteral("Delete - delete script"));
    tbOpenF->setToolTip(slo ? QStringLiteral("Odpri datoteko") : QStringLiteral("Open script from file"));
    tbRun->setToolTip(slo ? QStringLiteral("Izvedi") : QStringLiteral("Execute script"));
    tbLargeRB->setToolTip(slo ? QStringLiteral("Velik RB ONLINE") : QStringLiteral("Large RB ONLINE"));
    tbExit->setToolTip(slo ? QStringLiteral("Izhod") : QStringLiteral("Exit"));
    spExecOne->setToolTip(slo ? QStringLiteral("Izvedi trenutno skripto") : QStringLiteral("Execute Current Script"));
    spExecAllScript->setToolTip(slo ? QStringLiteral("Izvedi vse skripte") : QStringLiteral("Execute All"));
    cbStopOnError->setText(slo ? QStringLiteral("Stop na nap.") : QStringLiteral("Break on error"));
    cbThread->setText(slo ? QStringLiteral("ozadje") : QStringLiteral("Thread"));
    cbMess->setText(slo ? QStringLiteral("Spor") : QStringLiteral("Mess"));
    btScriptPut->setText(slo ? QStringLiteral("Shrani v tabelo") : QStringLiteral("&Put into Table"));
    btSaveScript->setText(slo ? QStringLiteral("Shrani skripto") : QStringLiteral("&Save Script"));
    if (slo) {
        laSkripta->setText(QStringLiteral("Aktivna skripta:"));
        laFltErr->setText(QStringLiteral("Flt/Napaka"));
        btRefresh->setText(QStringLiteral("Osveži"));
        laSkriptName->setText(QStringLiteral("Skripta:"));
        LabelType->setText(QStringLiteral(" Tip:"));
        laCurrentTitle->setText(QStringLiteral("Trenutna"));
        laError->setText(QStringLiteral("Napaka"));
        Label1->setText(QStringLiteral("Številka skripte:"));
        laLastVersion->setText(QStringLiteral("Zadnja verzija:"));
        edFilter->setToolTip(QStringLiteral("Filter na skripte"));
        edNapaka->setToolTip(QStringLiteral("Filter na napake"));
        cbAllScripts->setToolTip(QStringLiteral("Delete - brisanje izbrane skripte"));
        btStop->setText(main_.nizStop);
        btCommit->setText(main_.nizCommit);
        btRollback->setText(main_.nizRollback);
    }
}

} // namespace deployment
