// Saved table selections of the table structure browser: section "SELECTED" of MONITOR.INI.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {
class IniFile;
}

namespace sqltools {

struct SavedSelection {
    QString table;     // "TABLE.OWNER", table first
    QString columns;   // ticked column names joined by ","
    QString filter;
};

struct SelectionName {
    QString table;
    QString owner;
};

// The text before the first "." is the table, the rest the owner (a text without "." is all table).
SelectionName splitSelectionName(const QString& text);

std::vector<SavedSelection> readSelections(const platform::IniFile& ini);

// Writes S_STEVILO and, numbered from 1 in order, S_TAB, S_COL and S_FILT of each selection with
// a table text (selections without one are left out). Keys of an earlier, longer list stay.
// False when the file cannot be written.
bool writeSelections(platform::IniFile& ini, const std::vector<SavedSelection>& selections);

} // namespace sqltools
