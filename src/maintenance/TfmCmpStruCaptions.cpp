// The structure compare window's texts in English, or in Slovenian for "SLO".
#include "maintenance/TfmCmpStru.h"

#include "workspace/Workspace.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace maintenance {

// Fills the texts the window shows and the message strings its other methods use. Any language
// other than "SLO", the empty string included, gets English. The English branch sets only the
// message strings, the error grid's three headers and the intro, then returns. The window title,
// menu, button, label and tool-tip texts keep whatever they held before this call, and only the
// Slovenian branch replaces them.
void TfmCmpStru::setCaptions() {
    if (main_.currLanguage != QStringLiteral("SLO")) {
        // nizCr and nizPrep go to the status label while a dump is made: nizCr when
        // btCreateScriptClick starts it, nizPrep once the first step has ended and the lines are
        // being read.
        nizCrSrc = QStringLiteral("CREATE SOURCE");
        nizSrc = QStringLiteral("SOURCE");
        nizDest = QStringLiteral("DESTINATION");
        // Shown by compareTexts when the reference or the current text holds two characters or
        // fewer. The current one is checked first, so with both empty only nizEmpDest appears.
        nizEmpSrc = QStringLiteral("SOURCE IS EMPTY");
        nizEmpDest = QStringLiteral("DESTINATION IS EMPTY");
        nizCr = QStringLiteral("CREATING");
        nizPrep = QStringLiteral("PREPARING SCRIPT");
        nizCmp = QStringLiteral("COMPARE STRUCTURE");
        // nizNeObstaja and nizNiEnako are handed to the StructureComparer that compareTexts builds
        // for each compare.
        nizNeObstaja = QStringLiteral("DOES NOT EXISTS");
        nizNiEnako = QStringLiteral("NOT EQUAL");
        // nizNiNapak shows only outside an automatic run, when the compare finds no difference.
        // nizToMuch shows when the comparer reports too many, and the differences it returned are
        // still listed.
        nizNiNapak = QStringLiteral("SHEMAS ARE EQUAL");
        nizToMuch = QStringLiteral("MORE THAN 500 ERRORS");
        // The columns are type, name and the difference's short text. The full text goes to
        // meError when a row is selected.
        sgError->setHorizontalHeaderLabels(
            {QStringLiteral("TYPE"), QStringLiteral("NAME"), QStringLiteral("SOURCE   -->  ORIGINAL")});
        laIntro->setText(QStringLiteral(
            "Compares the structure of the application's tables with a reference.\n\n"
            "1. On a database known to be right: Create script (the third button), then save the dump. "
            "That file is the reference.\n"
            "2. On the database to check: Create script and save again. That file is the current dump.\n"
            "3. Compare (the fourth button): the reference in Source, the current dump in Original "
            "(type a path or choose the file with \"...\"), then Compare. The differences are listed and "
            "can be saved to a file.\n\n"
            "The first two buttons show the reference and the current dump."));
        return;
    }
    nizCrSrc = QStringLiteral("KREIRAJ PRIMERJALNO SHEMO");
    nizSrc = QStringLiteral("PRIMERJALNA SHEMA");
    nizDest = QStringLiteral("TRENUTNA SHEMA");
    nizEmpSrc = QStringLiteral("PRAZNA PRIMERJALNA SHEMA");
    nizEmpDest = QStringLiteral("PRAZNA TRENUTNA SHEMA");
    nizCr = QStringLiteral("KREIRANJE");
    nizPrep = QStringLiteral("PRIPRAVA SHEME");
    nizCmp = QStringLiteral("PRIMERJAVA SHEM");
    nizNeObstaja = QStringLiteral("NE OBSTAJA");
    nizNiEnako = QStringLiteral("NI ENAKO");
    nizNiNapak = QStringLiteral("NI RAZLIK");
    nizToMuch = QStringLiteral("VEČ KOT 500 NAPAK");
    sgError->setHorizontalHeaderLabels(
        {QStringLiteral("TIP"), QStringLiteral("IME"), QStringLiteral("NEPRAVILNO   -->  PRAVILNO")});

    laIntro->setText(QStringLiteral(
        "Primerja strukturo tabel aplikacije s primerjalno shemo.\n\n"
        "1. Na bazi, ki je pravilna: Kreiraj shemo (tretji gumb) in jo shrani. Ta datoteka je primerjalna shema.\n"
        "2. Na bazi, ki jo preverjate: Kreiraj shemo in jo shrani. Ta datoteka je trenutna shema.\n"
        "3. Primerjaj (četrti gumb): primerjalna shema v prvem polju, trenutna v drugem (vpišite pot ali "
        "izberite datoteko z \"...\"), nato Primerjaj. Razlike se izpišejo in jih lahko shranite.\n\n"
        "Prva dva gumba prikažeta primerjalno in trenutno shemo."));
    setWindowTitle(QStringLiteral("Primerjanje struktur"));
    mmFile->setTitle(QStringLiteral("Datoteka"));
    mmShowOriginal->setText(QStringLiteral("Prikaži primerjalno shemo"));
    mmShowCurrent->setText(QStringLiteral("Prikaži trenutno shemo"));
    mmCreate->setText(QStringLiteral("Kreiraj shemo"));
    mmCompare->setText(QStringLiteral("Primerjaj"));
    // The & marks the keyboard mnemonic letter, as in the other texts that carry one.
    mmExit->setText(QStringLiteral("&Izhod"));
    spOpen->setToolTip(QStringLiteral("Prikaži primerjalno shemo"));
    spDest->setToolTip(QStringLiteral("Prikaži trenutno shemo"));
    spCreate->setToolTip(QStringLiteral("Kreiraj shemo"));
    btCreateScript->setToolTip(QStringLiteral("Kreiraj shemo"));
    btCreateScript->setText(QStringLiteral("Kreiraj shemo"));
    spCompare->setToolTip(QStringLiteral("Primerjaj shemi"));
    laSource->setText(QStringLiteral("Prava:"));
    laDest->setText(QStringLiteral("Trenutna:"));
    laFileSource->setText(QStringLiteral("Datoteka:"));
    laFileDest->setText(QStringLiteral("Datoteka:"));
    laUser->setText(QStringLiteral("Upor:"));
    laName->setText(QStringLiteral("Ime:"));
    laType->setText(QStringLiteral("Tip:"));
    btCompare->setText(QStringLiteral("&Primerjaj"));
    btSaveDiff->setText(QStringLiteral("Shrani razlike"));
    btSaveDiff->setToolTip(QStringLiteral("&Shrani razlike"));
}

} // namespace maintenance
