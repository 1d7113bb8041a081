// The errors window's texts: English always, Slovenian over them when the language is "SLO".
#include "deployment/TfmErrors.h"

#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace deployment {

namespace {

// Puts the same text on the button and in its tooltip, so a button shows its hint whether or not
// it draws its text.
void setHint(QToolButton* button, const QString& hint) {
    button->setText(hint);
    button->setToolTip(hint);
}

} // namespace

// The five niz texts are set to English on every call, so a later call under another language
// brings them back. The widget captions are only overwritten for Slovenian, so their English texts
// are whatever the window was built with.
void TfmErrors::setCaptions() {
    nizInvalid = QStringLiteral("INVALID OBJECTS");
    nizErrors = QStringLiteral("ERRORS");
    nizState = QStringLiteral("OBJECTS STATE");
    nizErrDrop = QStringLiteral("ERROR ON DROPPING");
    nizDroped = QStringLiteral("DROPED");
    // Only the exact value "SLO" switches to Slovenian; any other language, including an empty
    // one, keeps English.
    if (main_.currLanguage != QStringLiteral("SLO"))
        return;
    nizInvalid = QStringLiteral("OBJEKTI Z NAPAKAMI");
    nizErrors = QStringLiteral("NAPAKE");
    nizState = QStringLiteral("OBJEKTI-STANJE,ZADNJI POPRAVKI");
    nizErrDrop = QStringLiteral("NAPAKA PRI BRISANJE OBJEKTA");
    nizDroped = QStringLiteral("BRISAN");
    // From here on only widget texts change, so every widget named here must already exist when
    // this runs.
    setHint(tbInvalid, QStringLiteral("Objekti z napakami"));
    setHint(tbSP, QStringLiteral("Status objektov"));
    setHint(tbErrors, QStringLiteral("Napake"));
    setHint(tbCompile, QStringLiteral("Prevedi trenuten objekt"));
    setHint(tbCompileAll, QStringLiteral("Prevedi vse objekte"));
    setHint(tbSource, QStringLiteral("Uredi izvorno kodo"));
    setHint(tbExit, QStringLiteral("Izhod"));
    laOwner->setText(QStringLiteral("Lastnik:"));
    gbOrder->setTitle(QStringLiteral("Vrstni red"));
    rbType->setText(QStringLiteral("Tip"));
    rbObject->setText(QStringLiteral("Ime"));
    rbLast->setText(QStringLiteral("Zadnji popravek"));
    cbInvalid->setText(QStringLiteral("z napakami"));
    laSearch->setText(QStringLiteral("Išči:"));
    btDropObject->setText(QStringLiteral("Briši objekt"));
    cbPrekini->setText(QStringLiteral("Prekini"));
    setWindowTitle(QStringLiteral("Stanje PL/SQL blokov"));
}

} // namespace deployment
