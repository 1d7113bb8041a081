// The script window's texts in both languages: messages, captions, hints and the status entries.
#include "deployment/TfmScript.h"

#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace deployment {

// Fills every message field, combo entry, column header, tooltip and caption of the window with
// Slovenian or English text, depending on the workspace's current language. The message fields
// (the niz... strings) are read later by the window's handlers and, for one of them, by its
// executor. Entries are cleared before being added, so calling it again replaces them rather than
// adding duplicates. The captions are split in two: those set for both languages here, and a block
// of labels and buttons that only the Slovenian branch overwrites.
void TfmScript::setCaptions() {
    // Only the exact text "SLO" selects Slovenian; any other language value, an empty one
    // included, gives English.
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
    nizdelPerm = slo ? QStringLiteral("BRISANJE (DOKONČNO)?") : QStringLiteral("DELETE (PERMANENT)?");
    nizChange = slo ? QStringLiteral("SPREMENI STATUS NA NEIZVRŠENO?") : QStringLiteral("CHANGE STATUS TO NOT EXECUTED?");
    nizNi = slo ? QStringLiteral("NI IZBRANIH SKRIPT !") : QStringLiteral("THERE ARE NO CHOOSEN SCRIPTS !");
    nizDelete = slo ? QStringLiteral("BRISANJE IZBRANIH SKRIPT") : QStringLiteral("DELETE CHOOSEN SCRIPTS");
    nizNoStatements = slo ? QStringLiteral("NI NEIZVRŠENIH UKAZOV") : QStringLiteral("NO STATEMENTS TO EXECUTE");
    nizNoEndLine = slo ? QStringLiteral("UKAZ BREZ \"/\" OD VRSTICE %1: NIČ NI SHRANJENO")
                       : QStringLiteral("STATEMENT WITHOUT \"/\" FROM LINE %1: NOTHING STORED");
    nizLastVerNotSaved = slo ? QStringLiteral("Zadnje verzije ni bilo mogoče shraniti v ")
                             : QStringLiteral("The last version could not be saved in ");
    // The executor keeps its own copy of this text, so this must follow the assignment above;
    // assigned earlier, it would keep the previous language's text.
    executor.nizDoesntExist = nizDoesntExist;

    setWindowTitle(slo ? QStringLiteral("IZVAJANJE SKRIPT") : QStringLiteral("EXECUTE SCRIPT"));
    // Cleared first so that a repeated call does not append a second set of five entries.
    cbShowType->clear();
    // The entry order N, X, D, E, A and the letter at the start of each entry matter: the list
    // binds only the first character of the chosen entry as the status.
    if (slo)
        cbShowType->addItems({QStringLiteral("N - NEIZVRŠENI"), QStringLiteral("X - IZVRŠENI"), QStringLiteral("D - BRISANI"),
                              QStringLiteral("E - NAPAKE"), QStringLiteral("A - ") + nizAll});
    else
        cbShowType->addItems({QStringLiteral("N - NOT EXECUTED"), QStringLiteral("X - EXECUTED"), QStringLiteral("D - DELETED"),
                              QStringLiteral("E - ERRORS"), QStringLiteral("A - ") + nizAll});
    cbShowType->setEditText(QStringLiteral("NOT EXECUTED"));
    // The other status combos keep their English entries in both languages.
    const QStringList english{QStringLiteral("N - NOT EXECUTED"), QStringLiteral("X - EXECUTED"), QStringLiteral("D - DELETED"),
                              QStringLiteral("E - ERRORS"), QStringLiteral("A - ALL")};
    // Like cbShowType, cleared first; its entries stay English whatever the language.
    cbStat->clear();
    cbStat->addItems(english);
    cbStat->setEditText(QStringLiteral("ALL"));
    // Seven labels, one per column of the statistics table, in this order: name, user, date, then
    // the OK, not executed, error and deleted counts.
    sgStat->setHorizontalHeaderLabels(
        slo ? QStringList{QStringLiteral("Skripta"), QStringLiteral("Uporabnik"), QStringLiteral("Datum"), QStringLiteral("OK"),
                          QStringLiteral("Neizvedene"), QStringLiteral("Napake"), QStringLiteral("Brisane")}
            : QStringList{QStringLiteral("Script"), QStringLiteral("User"), QStringLiteral("Date"), QStringLiteral("OK"),
                          QStringLiteral("Not Executed"), QStringLiteral("Errors"), QStringLiteral("Deleted")});

    // These three English tooltips are set first for both languages; the Slovenian branch below
    // overwrites them, so the order of the two assignments matters.
    edFilter->setToolTip(QStringLiteral("Filter on skripts"));
    edNapaka->setToolTip(QStringLiteral("filter on errors"));
    cbAllScripts->setToolTip(QStringLiteral("Delete - delete script"));
    tbOpenF->setToolTip(slo ? QStringLiteral("Odpri datoteko") : QStringLiteral("Open script from file"));
    tbRun->setToolTip(slo ? QStringLiteral("Izvedi") : QStringLiteral("Execute script"));
    tbLargeRB->setToolTip(slo ? QStringLiteral("Velik RB ONLINE") : QStringLiteral("Large RB ONLINE"));
    tbExit->setToolTip(slo ? QStringLiteral("Izhod") : QStringLiteral("Exit"));
    ToolButton2->setToolTip(slo ? QStringLiteral("Napake") : QStringLiteral("Errors"));
    tbDeleteMore->setToolTip(slo ? QStringLiteral("Brisanje skript") : QStringLiteral("Delete scripts"));
    // The button's text is taken from its tooltip, so these two lines must follow the tooltip
    // assignments above.
    tbDeleteMore->setText(tbDeleteMore->toolTip());
    ToolButton2->setText(ToolButton2->toolTip());
    sbNeizvedeno->setToolTip(slo ? QStringLiteral("Postavi status neizvedeno na vseh izbranih skriptah")
                                 : QStringLiteral("Set status \"NOT EXECUTED\" on choosen scripts"));
    spDelete->setToolTip(slo ? QStringLiteral("Postavi status brisan na trenutni skripti")
                             : QStringLiteral("Set status to deleted (on current script)"));
    spDeleteAll->setToolTip(slo ? QStringLiteral("Postavi status brisan na vse izbranih skriptah")
                                : QStringLiteral("Delete choosen scripts(permanet)"));
    btDelete->setText(slo ? QStringLiteral("BRISANJE IZBRANIH SKRIPT") : QStringLiteral("DELETE CHOSEN SCRIPTS"));
    spFltScript->setText(slo ? QStringLiteral("Osveži") : QStringLiteral("Refresh"));
    Label5->setText(slo ? QStringLiteral(" Tip:") : QStringLiteral("Type: "));
    cbN->setText(slo ? QStringLiteral("Skripte z neizvršenimi ukazi") : QStringLiteral("Scripts with Not Executed"));
    cbE->setText(slo ? QStringLiteral("Skripte z ukazi z napakami") : QStringLiteral("Script with Errors"));
    cbD->setText(slo ? QStringLiteral("Skripte z brisanimi ukazi") : QStringLiteral("Script with Deleted"));
    Label12->setText(slo ? QStringLiteral("Filter za ime skripte:") : QStringLiteral("Script filter :"));
    btStatRefresh->setText(slo ? QStringLiteral("&Osveži") : QStringLiteral("&Refresh"));
    btShowScript->setText(slo ? QStringLiteral("Prikaži skripto") : QStringLiteral("&Show Script"));
    spExecOne->setToolTip(slo ? QStringLiteral("Izvedi trenutno skripto") : QStringLiteral("Execute Current Script"));
    spExecAllScript->setToolTip(slo ? QStringLiteral("Izvedi vse skripte") : QStringLiteral("Execute All"));
    cbStopOnError->setText(slo ? QStringLiteral("Stop na nap.") : QStringLiteral("Break on error"));
    cbThread->setText(slo ? QStringLiteral("ozadje") : QStringLiteral("Thread"));
    cbMess->setText(slo ? QStringLiteral("Spor") : QStringLiteral("Mess"));
    btScriptPut->setText(slo ? QStringLiteral("Shrani v tabelo") : QStringLiteral("&Put into Table"));
    btSaveScript->setText(slo ? QStringLiteral("Shrani skripto") : QStringLiteral("&Save Script"));
    // Only Slovenian sets these labels and the Stop, Commit and Rollback texts; in English they
    // keep whatever text they already had when this runs.
    if (slo) {
        laSkripta->setText(QStringLiteral("Aktivna skripta:"));
        laFltErr->setText(QStringLiteral("Flt/Napaka"));
        laSkriptName->setText(QStringLiteral("Skripta:"));
        LabelType->setText(QStringLiteral(" Tip:"));
        laCurrentTitle->setText(QStringLiteral("Trenutna"));
        laError->setText(QStringLiteral("Napaka"));
        Label1->setText(QStringLiteral("Številka skripte:"));
        laLastVersion->setText(QStringLiteral("Zadnja verzija:"));
        edFilter->setToolTip(QStringLiteral("Filter na skripte"));
        edNapaka->setToolTip(QStringLiteral("Filter na napake"));
        cbAllScripts->setToolTip(QStringLiteral("Delete - brisanje izbrane skripte"));
        // These three texts come from the workspace's shared strings rather than from literals
        // here.
        btStop->setText(main_.nizStop);
        btCommit->setText(main_.nizCommit);
        btRollback->setText(main_.nizRollback);
    }
}

} // namespace deployment
