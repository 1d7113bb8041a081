// Field texts of the data grid.
#include "ui/FieldText.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace ui {

using dbaccess::FieldType;

QString FieldText::display(const dbaccess::FieldView& field) {
    switch (field.type()) {
    case FieldType::Blob:
        // A NULL BLOB shows as nothing, any other as the placeholder; its bytes are never turned
        // into text.
        return field.isNull() ? QString() : QStringLiteral("(BLOB)");
    case FieldType::Memo: {
        static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
        // Only the start of a long text is looked at: a statement of megabytes shows at once.
        QString text = field.asMemo();
        // Measured before truncating: 250 characters show their first 200 followed by "...", while
        // exactly 200 show without it.
        const bool longer = text.size() > memoPreview;
        text.truncate(memoPreview);
        // Each run of CR and LF becomes one space, so "a\r\nb" shows as "a b" on one line.
        text.replace(lineBreaks, QStringLiteral(" "));
        return longer ? text + QStringLiteral("...") : text;
    }
    default:
        return field.asString();
    }
}

QString FieldText::edit(const dbaccess::FieldView& field) {
    return field.type() == FieldType::Memo ? field.asMemo() : display(field);
}

std::optional<QVariant> FieldText::value(const dbaccess::FieldDef& def, const QString& text, const QString& dateFormat) {
    const QString trimmed = text.trimmed();
    // A blank or whitespace-only text becomes an invalid QVariant, NULL, for every field kind
    // including strings.
    if (trimmed.isEmpty())
        return QVariant();
    switch (def.type) {
    case FieldType::Integer:
    case FieldType::Float: {
        // A decimal comma is read as the point, as users of this program type it.
        QString number = trimmed;
        // The comma is taken as the decimal point only when no point is typed: "3,5" is read as
        // 3.5.
        if (!number.contains(u'.'))
            number.replace(u',', u'.');
        bool ok = false;
        // An Integer field tries a whole number first; "3.5" in an Integer field falls through and
        // comes back as the double 3.5.
        if (def.type == FieldType::Integer) {
            const qlonglong whole = QLocale::c().toLongLong(number, &ok);
            if (ok)
                return QVariant(whole);
        }
        const double real = QLocale::c().toDouble(number, &ok);
        return ok ? std::optional<QVariant>(QVariant(real)) : std::nullopt;
    }
    case FieldType::Date: {
        QDateTime at = QDateTime::fromString(trimmed, dateFormat);
        // The first 'h' marks where the time part starts. With "dd.MM.yyyy hh:mm:ss" it is at 11,
        // so a text with only the day is read with "dd.MM.yyyy" and gets midnight.
        const qsizetype timeStart = dateFormat.indexOf(QLatin1Char('h'), 0, Qt::CaseInsensitive);
        if (!at.isValid() && timeStart > 0)
            at = QDateTime(QDate::fromString(trimmed, dateFormat.left(timeStart).trimmed()), QTime(0, 0));
        if (!at.isValid())
            return std::nullopt;
        return QVariant(at);
    }
    case FieldType::Blob:
        // BLOB and other texts keep the untrimmed text; BLOB text is stored as its UTF-8 bytes.
        return QVariant(text.toUtf8());
    default:
        return QVariant(text);
    }
}

int FieldText::displayWidth(const dbaccess::FieldDef& def) {
    switch (def.type) {
    // A string of size 100 gets 40 characters, one of size 0 gets 1.
    case FieldType::String: return std::clamp(def.size, 1, 40);
    // One more than the precision (precision 8 gives 9), or 10 without one, kept within 4 to 20.
    case FieldType::Integer: return std::clamp(def.precision > 0 ? def.precision + 1 : 10, 4, 20);
    // Two more than the precision with a floor of 6: precision 3 gives 6, precision 5 gives 7.
    case FieldType::Float: return def.precision > 0 ? std::clamp(def.precision + 2, 6, 20) : 12;
    case FieldType::Date: return 19;
    case FieldType::Rowid: return 18;
    case FieldType::Memo: return 30;
    case FieldType::Blob: return 8;
    }
    // Reached only for a type value that none of the cases names.
    return 10;
}

bool FieldText::editableInCell(const dbaccess::FieldDef& def) {
    return def.type != FieldType::Memo && def.type != FieldType::Blob && def.type != FieldType::Rowid;
}

} // namespace ui
