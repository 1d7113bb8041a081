// How a grid shows a field as text by its kind, and how text typed into a cell becomes a value.
#pragma once

#include "access/Field.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace ui {

class FieldText {
public:
    // Numbers as Oracle writes them, dates in `dateFormat` (a QDateTime format; a date at
    // midnight without its time), memos as their first characters on one line, BLOBs as "(BLOB)",
    // NULL as nothing.
    static QString display(const dbaccess::FieldView& field);
    // The text a cell editor starts with: as displayed, but a memo in full.
    static QString edit(const dbaccess::FieldView& field);
    // The value for a field of `def`'s kind read from `text` (an empty text is NULL); nothing when
    // the text is no number or no date in `dateFormat` (or in that format without its time).
    static std::optional<QVariant> value(const dbaccess::FieldDef& def, const QString& text, const QString& dateFormat);
    // How many characters wide a column of this field is at first.
    static int displayWidth(const dbaccess::FieldDef& def);
    // Whether a cell of this kind is edited in the grid (memos, BLOBs and ROWIDs are not).
    static bool editableInCell(const dbaccess::FieldDef& def);

    // The most characters of a memo a cell shows.
    static constexpr int memoPreview = 200;
};

} // namespace ui
