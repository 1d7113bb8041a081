// The replace-procedure generator's lists, edit-file lines, column filters and block text.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace maintenance {

// A column that holds the key: owner, table and column, as the dictionary names them. An entry whose owner is empty counts as
// deleted (it stays in its list, so that list positions keep their meaning).
struct ReplaceEntry {
    QString owner;
    QString table;
    QString column;

    bool deleted() const { return owner.isEmpty(); }
    bool sameColumn(const ReplaceEntry& other) const {
        return owner == other.owner && table == other.table && column == other.column;
    }
    // "OWNER TABLE COLUMN", as the edit file and the similar-column list show it.
    QString text() const { return owner + u' ' + table + u' ' + column; }
};

// One line of an edit file: "-" excludes the entry, any other sign adds it.
struct RplLine {
    QChar sign;
    ReplaceEntry entry;
};

// A row of the column queries.
struct ColumnRow {
    ReplaceEntry entry;
    QString dataType;
    QString precision;   // the precision, or the length where there is none, as text
};

// The key the block replaces: its table, and its column's type and length as the edits hold them.
struct ReplaceKey {
    QString owner;
    QString table;
    QString type;
    QString length;
};

// A column's type and length as ALL_TAB_COLUMNS gives them.
struct ColumnType {
    QString dataType;
    int length = 0;
};

class ReplaceProcedure {
public:
    // Columns added by hand ("+" lines), excluded by hand ("-" lines), and the update list the
    // grid shows and the block updates. The lists have no fixed size.
    std::vector<ReplaceEntry> aIzbPlus;
    std::vector<ReplaceEntry> aIzbMinus;
    std::vector<ReplaceEntry> aIzbvse;

    // One edit-file line: the sign, then (within the next 100 characters) owner, table and
    // column separated by blanks. None for a line without all three.
    static std::optional<RplLine> parseRplLine(const QString& line);
    // The update line for a column of the key's own type; the names go in quoted.
    static QString updateLine(const QString& owner, const QString& table, const QString& column);
    // The update line for `entry`, whose column is of `type`, when the key is of `keyType`: a CHAR
    // column against a VARCHAR2 key compares with the old value padded to the column's length,
    // a VARCHAR2 column against a CHAR key compares and sets without the padding; Oracle would
    // otherwise compare unpadded and change nothing.
    static QString updateLine(const ReplaceEntry& entry, const std::optional<ColumnType>& type, const QString& keyType);

    // The owner list as the queries bind it: "," + the key's owner and the further owners, each
    // trimmed, + ",", so that an owner is listed by its whole name only.
    static QString ownerList(const QString& lastnik, const QString& lastniki);
    // The types a key column's type stands for: CHAR and VARCHAR2 stand for each other.
    static QStringList typeSet(const QString& type);

    // Leaving the table: both hand-made lists from the edit file's lines.
    void readEditFile(const QStringList& lines);
    // Save: the excluded entries as "-" lines, then the added ones as "+" lines.
    QStringList editFileLines() const;

    // The filters of a refresh and of the similar-column search: not the key's own table, one of
    // the key's types, the key's length.
    static bool fitsKey(const ColumnRow& row, const ReplaceKey& key);
    // Refresh: the update list from the query's rows, less the excluded entries, plus the added ones.
    void refresh(const std::vector<ColumnRow>& rows, const ReplaceKey& key);
    // The similar-column search: the rows that fit the key and are in none of the lists, as
    // "OWNER TABLE COLUMN", leaving out those `shown` already holds.
    std::vector<QString> similar(const std::vector<ColumnRow>& rows, const ReplaceKey& key, const QStringList& shown) const;

    // Delete: excluded from now on, and out of the update and added lists.
    void deleteEntry(const ReplaceEntry& entry);
    // Save Insert and Transfer: added by hand and updated.
    void addEntry(const ReplaceEntry& entry);

    // The entries the grid shows and the block updates, in list order.
    std::vector<ReplaceEntry> listed() const;

    // The block file's lines. `typeOf` gives a listed column's own type (none when unknown).
    QStringList blockLines(const QString& type, const QString& length, const QString& oldValue, const QString& newValue,
                           const std::function<std::optional<ColumnType>(const ReplaceEntry&)>& typeOf) const;

    // The edit file ("rpl") and the block file ("sql") of a table.
    static QString fileName(const QString& owner, const QString& table, const QString& extension) {
        return owner + u'_' + table + u'.' + extension;
    }

private:
    static bool holds(const std::vector<ReplaceEntry>& list, const ReplaceEntry& entry);
};

} // namespace maintenance
