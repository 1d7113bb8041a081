// The system check window's captions in English, or in Slovenian for "SLO"; the report itself is Slovenian in both.
#include "maintenance/TfmSysCheck.h"

#include "workspace/Workspace.h"

#include <QLabel>
#include <QPushButton>

namespace maintenance {

void TfmSysCheck::setCaptions() {
    if (main_.currLanguage != QStringLiteral("SLO"))
        return;
    setWindowTitle(QStringLiteral("ORACLE - pregled"));
    laNaslov->setText(QStringLiteral("PREGLED SISTEMA,ORACLE BAZE"));
    laDatotekaShr->setText(QStringLiteral("Datoteka za iskanje (SHRANI.SHR)"));
    laOracle->setText(QStringLiteral("ORACLE "));
    laZasedenost->setText(QStringLiteral("Zasedenost diskov"));
    laUkinjeniKonstrainti->setText(QStringLiteral("Ukinjeni konstrainti"));
    laZapisi->setText(QStringLiteral("Število zapisov v tabelah"));
    laShrani->setText(QStringLiteral("Shrani v:"));
    laShraniSHR->setText(QStringLiteral("SHRANI.SHR kopiraj v:"));
    btSistem->setText(QStringLiteral("&Začni"));
    btKonec->setText(QStringLiteral("&Konec"));
}

} // namespace maintenance
