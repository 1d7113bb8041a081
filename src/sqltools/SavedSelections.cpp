// Saved table selections of the table structure browser: section "SELECTED" of MONITOR.INI.
#include "sqltools/SavedSelections.h"

#include "platform/IniFile.h"

namespace sqltools {

namespace {
const QString kSection = QStringLiteral("SELECTED");
}

SelectionName splitSelectionName(const QString& text) {
    // Splits at the first dot: "EMP.SCOTT" gives table EMP and owner SCOTT, and "EMP" gives an
    // empty owner.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return {text, {}};
    return {text.left(dot), text.mid(dot + 1)};
}

std::vector<SavedSelection> readSelections(const platform::IniFile& ini) {
    std::vector<SavedSelection> selections;
    // A missing count reads as 0 and gives an empty list; the keys are numbered from 1.
    const int count = ini.readInteger(kSection, QStringLiteral("S_STEVILO"), 0);
    for (int i = 1; i <= count; ++i) {
        const QString n = QString::number(i);
        selections.push_back({ini.readString(kSection, QStringLiteral("S_TAB") + n),
                              ini.readString(kSection, QStringLiteral("S_COL") + n),
                              ini.readString(kSection, QStringLiteral("S_FILT") + n)});
    }
    return selections;
}

bool writeSelections(platform::IniFile& ini, const std::vector<SavedSelection>& selections) {
    int written = 0;
    // The count written must equal the number of numbered keys, so selections without a table are
    // counted out first.
    for (const SavedSelection& selection : selections)
        if (!selection.table.isEmpty())
            ++written;
    bool ok = ini.writeInteger(kSection, QStringLiteral("S_STEVILO"), written);
    int i = 0;
    for (const SavedSelection& selection : selections) {
        if (selection.table.isEmpty())
            continue;
        const QString n = QString::number(++i);
        // The write comes before "&& ok", so every key is still written after one fails, while the
        // failure is kept.
        ok = ini.writeString(kSection, QStringLiteral("S_TAB") + n, selection.table) && ok;
        ok = ini.writeString(kSection, QStringLiteral("S_COL") + n, selection.columns) && ok;
        ok = ini.writeString(kSection, QStringLiteral("S_FILT") + n, selection.filter) && ok;
    }
    return ok;
}

} // namespace sqltools
