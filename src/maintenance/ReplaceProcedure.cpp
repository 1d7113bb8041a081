// The replace-procedure generator's rules over its three lists.
#include "maintenance/ReplaceProcedure.h"

#include "access/OracleName.h"

#include <algorithm>
#include <iterator>

namespace maintenance {

namespace {

// The text after a line's sign that its entry is read from.
constexpr qsizetype kLineLength = 100;

// Only these two type names get the padded or trimmed comparisons, and typeSet treats them as one
// type.
const QString kChar = QStringLiteral("CHAR");
const QString kVarchar2 = QStringLiteral("VARCHAR2");

// Strips only blanks, so owner and table may be separated by any run of spaces.
QString withoutLeadingBlanks(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    return text.mid(i);
}

} // namespace

// The first character is taken as the sign whatever it is. The owner runs to the first blank, the
// table to the next blank after any run of blanks, and the trimmed rest is the column. For
// example, "-SCOTT  EMP  DEPTNO " gives sign '-', SCOTT, EMP and DEPTNO.
std::optional<RplLine> ReplaceProcedure::parseRplLine(const QString& line) {
    if (line.isEmpty())
        return std::nullopt;
    RplLine parsed;
    parsed.sign = line.at(0);
    // Only the 100 characters after the sign are read; anything beyond is dropped from the column.
    const QString rest = line.mid(1, kLineLength);
    const qsizetype ownerEnd = rest.indexOf(u' ');
    if (ownerEnd < 0)
        return std::nullopt;
    parsed.entry.owner = rest.left(ownerEnd);
    const QString remainder = withoutLeadingBlanks(rest.mid(ownerEnd + 1));
    const qsizetype tableEnd = remainder.indexOf(u' ');
    if (tableEnd < 0)
        return std::nullopt;
    parsed.entry.table = remainder.left(tableEnd);
    parsed.entry.column = remainder.mid(tableEnd + 1).trimmed();
    // A column of only blanks trims to empty, so such a line is rejected.
    if (parsed.entry.owner.isEmpty() || parsed.entry.table.isEmpty() || parsed.entry.column.isEmpty())
        return std::nullopt;
    return parsed;
}

// NoviNiz and stariNiz refer to the variables blockLines declares as noviNiz and stariNiz.
// Unquoted PL/SQL identifiers are not case-sensitive, so the names match.
QString ReplaceProcedure::updateLine(const QString& owner, const QString& table, const QString& column) {
    const QString quotedColumn = dbaccess::quotedName(column);
    return QStringLiteral("    update ") + dbaccess::quotedName(owner, table) + QStringLiteral(" set ") + quotedColumn
        + QStringLiteral("=NoviNiz") + QStringLiteral(" where ") + quotedColumn + QStringLiteral("=stariNiz;");
}

QString ReplaceProcedure::updateLine(const ReplaceEntry& entry, const std::optional<ColumnType>& type,
                                     const QString& keyType) {
    const QString target = QStringLiteral("    update ") + dbaccess::quotedName(entry.owner, entry.table) + QStringLiteral(" set ");
    const QString column = dbaccess::quotedName(entry.column);
    // For example, a CHAR column of length 10 against a VARCHAR2 key compares the column with
    // rpad(stariNiz,10).
    if (type && type->dataType == kChar && keyType == kVarchar2)
        return target + column + QStringLiteral("=NoviNiz where ") + column + QStringLiteral("=rpad(stariNiz,")
            + QString::number(type->length) + QStringLiteral(");");
    if (type && type->dataType == kVarchar2 && keyType == kChar)
        return target + column + QStringLiteral("=rtrim(NoviNiz) where ") + column
            + QStringLiteral("=rtrim(stariNiz);");
    // Any other pairing, or an unknown column type, uses the plain equality update.
    return updateLine(entry.owner, entry.table, entry.column);
}

// For example, lastnik "A" and lastniki " B, ,C" give ",A,B,C,". Blank names are dropped, but a
// repeated owner is kept.
QString ReplaceProcedure::ownerList(const QString& lastnik, const QString& lastniki) {
    QStringList owners;
    for (const QString& name : (lastnik + u',' + lastniki).split(u',')) {
        const QString owner = name.trimmed();
        if (!owner.isEmpty())
            owners << owner;
    }
    return u',' + owners.join(u',') + u',';
}

// fitsKey uses this, so a CHAR column fits a VARCHAR2 key and the other way round. Any other type
// fits only itself.
QStringList ReplaceProcedure::typeSet(const QString& type) {
    if (type == kChar || type == kVarchar2)
        return {kChar, kVarchar2};
    return {type};
}

// Both hand lists are replaced, not merged, and lines that do not parse are skipped. aIzbvse is
// not touched here and reflects the new lists only after refresh.
void ReplaceProcedure::readEditFile(const QStringList& lines) {
    aIzbPlus.clear();
    aIzbMinus.clear();
    for (const QString& line : lines) {
        const std::optional<RplLine> parsed = parseRplLine(line);
        if (!parsed)
            continue;
        (parsed->sign == u'-' ? aIzbMinus : aIzbPlus).push_back(parsed->entry);
    }
}

// Entries with an empty owner are left out, so an added entry that deleteEntry blanked is not
// saved.
QStringList ReplaceProcedure::editFileLines() const {
    QStringList lines;
    for (const ReplaceEntry& entry : aIzbMinus) {
        if (!entry.deleted())
            lines << u'-' + entry.text();
    }
    for (const ReplaceEntry& entry : aIzbPlus) {
        if (!entry.deleted())
            lines << u'+' + entry.text();
    }
    return lines;
}

// Compares owner, table and column exactly. A deleted entry has an empty owner, so it cannot match
// a parsed or dictionary column.
bool ReplaceProcedure::holds(const std::vector<ReplaceEntry>& list, const ReplaceEntry& entry) {
    return std::any_of(list.begin(), list.end(), [&](const ReplaceEntry& e) { return e.sameColumn(entry); });
}

// Rows of the key's own table never fit. The precision is compared as text, so it must equal the
// key's length string exactly.
bool ReplaceProcedure::fitsKey(const ColumnRow& row, const ReplaceKey& key) {
    if (row.entry.owner == key.owner && row.entry.table == key.table)
        return false;
    return typeSet(key.type).contains(row.dataType) && row.precision == key.length;
}

// Rebuilds aIzbvse in two steps. First it adds the fitting query rows that are not excluded, in
// query order. Then it adds each live hand-added entry not already there, so an added column
// appears once.
void ReplaceProcedure::refresh(const std::vector<ColumnRow>& rows, const ReplaceKey& key) {
    aIzbvse.clear();
    for (const ColumnRow& row : rows) {
        if (fitsKey(row, key) && !holds(aIzbMinus, row.entry))
            aIzbvse.push_back(row.entry);
    }
    for (const ReplaceEntry& entry : aIzbPlus) {
        if (!entry.deleted() && !holds(aIzbvse, entry))
            aIzbvse.push_back(entry);
    }
}

std::vector<QString> ReplaceProcedure::similar(const std::vector<ColumnRow>& rows, const ReplaceKey& key,
                                               const QStringList& shown) const {
    std::vector<QString> items;
    for (const ColumnRow& row : rows) {
        // Skips rows that are already in any of the three lists or already in `shown`. Repeated
        // texts are dropped, and query order is kept.
        if (!fitsKey(row, key) || holds(aIzbMinus, row.entry) || holds(aIzbPlus, row.entry) || holds(aIzbvse, row.entry))
            continue;
        const QString item = row.entry.text();
        if (!shown.contains(item) && std::find(items.begin(), items.end(), item) == items.end())
            items.push_back(item);
    }
    return items;
}

// The owner is blanked instead of the entry being erased, so list positions keep their meaning.
// Deleting the same column twice adds two exclusions.
void ReplaceProcedure::deleteEntry(const ReplaceEntry& entry) {
    aIzbMinus.push_back(entry);
    for (std::vector<ReplaceEntry>* list : {&aIzbvse, &aIzbPlus}) {
        for (ReplaceEntry& e : *list) {
            if (e.sameColumn(entry))
                e.owner.clear();
        }
    }
}

// Appends to both lists without a duplicate check, so adding a column that is already listed shows
// it twice until the next refresh.
void ReplaceProcedure::addEntry(const ReplaceEntry& entry) {
    aIzbPlus.push_back(entry);
    aIzbvse.push_back(entry);
}

std::vector<ReplaceEntry> ReplaceProcedure::listed() const {
    std::vector<ReplaceEntry> entries;
    std::copy_if(aIzbvse.begin(), aIzbvse.end(), std::back_inserter(entries), [](const ReplaceEntry& e) { return !e.deleted(); });
    return entries;
}

// The old and new values are written after := as given, so they must already be PL/SQL
// expressions. For example, type VARCHAR2 and length 10 declare stariNiz VARCHAR2(10). Each listed
// entry then becomes one update line, with `type` as the key type.
QStringList ReplaceProcedure::blockLines(const QString& type, const QString& length, const QString& oldValue,
                                         const QString& newValue,
                                         const std::function<std::optional<ColumnType>(const ReplaceEntry&)>& typeOf) const {
    QStringList lines{QStringLiteral("DECLARE"),
                      QStringLiteral("  stariNiz ") + type + u'(' + length + QStringLiteral("):=") + oldValue + u';',
                      QStringLiteral("  noviNiz  ") + type + u'(' + length + QStringLiteral("):=") + newValue + u';',
                      QStringLiteral("BEGIN")};
    for (const ReplaceEntry& entry : listed())
        lines << updateLine(entry, typeOf(entry), type);
    lines << QStringLiteral("END;");
    return lines;
}

} // namespace maintenance
