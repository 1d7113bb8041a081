// Cells of a grid as delimited text for the clipboard: tab-separated (as spreadsheets paste it) or CSV.
#pragma once

#include <QString>

namespace ui {

struct GridSnapshot;

enum class CopyFormat {
    Tabs,   // tab-separated
    Csv,    // comma-separated values (RFC 4180)
};

// One line per row (ended by CR LF in CSV, LF with tabs), the column names first when
// `withNames`. A cell that holds the separator or a line break, or a quote (in CSV; with tabs: a
// quote at its start), is put in quotes with its quotes doubled, so that a spreadsheet reads it
// back as one cell. Cells in full (memos whole).
QString copyText(const GridSnapshot& snapshot, CopyFormat format, bool withNames);

} // namespace ui
