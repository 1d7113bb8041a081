// The statistics page's table: one row per script with its rows counted by status, filtered by category.
#pragma once

#include <QString>

#include <array>
#include <vector>

namespace dbaccess {
class Session;
}

namespace deployment {

// One group of quStat: a script's rows of one status inserted within one second.
struct StatGroup {
    QString owner;   // empty without the owner restriction
    QString name;
    QString date;    // SCRIPT_DATE as the data set shows it
    QString stat;
    qint64 count = 0;
};

// "Scripts with Not Executed", "Script with Errors", "Script with Deleted".
struct StatCategories {
    bool n = false;
    bool e = false;
    bool d = false;
    bool any() const { return n || e || d; }
};

// The seven cells of a grid row: name, owner, date, then the counts of "X", "N", "E" and "D".
using StatRow = std::array<QString, 7>;

class ScriptStatistics {
public:
    // The cell of each status: 3 for "X", 4 for "N", 5 for "E", 6 for "D" (its position in "__XNED").
    static int columnOf(const QString& stat);

    // The groups, ordered newest first, folded into one row per script in the order of its newest
    // group: the counts of a status added over all its groups, the date that of its newest group.
    // A row is kept only when it has a count in a checked category (every row when none is).
    static std::vector<StatRow> rows(const std::vector<StatGroup>& groups, const StatCategories& categories);

    // dropUnwantedStatRow: false when the row is to be overwritten by the next script.
    static bool keep(const StatRow& row, const StatCategories& categories);

    // quStat: every group of the scripts whose names begin with `scriptFilter` ("A": all); with an
    // owner, only that owner's rows.
    static std::vector<StatGroup> read(dbaccess::Session& session, const QString& scriptFilter, const QString& owner);
};

} // namespace deployment
