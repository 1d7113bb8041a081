// The statistics page's table: one row per script with its rows counted by status, filtered by category.
#include "deployment/ScriptStatistics.h"

#include "access/DataSet.h"
#include "deployment/ScriptQueries.h"

#include <QHash>

namespace deployment {

int ScriptStatistics::columnOf(const QString& stat) {
    // Counted from 1, as the position of a letter in a text is.
    const qsizetype at = stat.isEmpty() ? -1 : QStringLiteral("__XNED").indexOf(stat.at(0), 2);
    return at < 0 ? -1 : static_cast<int>(at) + 1;
}

bool ScriptStatistics::keep(const StatRow& row, const StatCategories& categories) {
    if (!categories.any())
        return true;
    return (categories.n && !row[4].isEmpty()) || (categories.e && !row[5].isEmpty())
        || (categories.d && !row[6].isEmpty());
}

std::vector<StatRow> ScriptStatistics::rows(const std::vector<StatGroup>& groups, const StatCategories& categories) {
    // A script loaded over several seconds has several groups, which other scripts' groups may
    // come between: they all fold into the row the script's newest group opened.
    std::vector<StatRow> all;
    QHash<QString, std::size_t> rowOf;
    for (const StatGroup& group : groups) {
        auto found = rowOf.constFind(group.name);
        if (found == rowOf.constEnd()) {
            found = rowOf.insert(group.name, all.size());
            all.push_back(StatRow{group.name, group.owner, group.date});
        }
        const int column = columnOf(group.stat);
        if (column < 0)
            continue;   // a status the table does not know counts nowhere
        QString& cell = all[*found][static_cast<std::size_t>(column)];
        cell = QString::number(cell.toLongLong() + group.count);
    }
    std::vector<StatRow> kept;
    for (const StatRow& row : all) {
        if (keep(row, categories))
            kept.push_back(row);
    }
    return kept;
}

std::vector<StatGroup> ScriptStatistics::read(dbaccess::Session& session, const QString& scriptFilter,
                                              const QString& owner) {
    dbaccess::DataSet quStat(session);
    quStat.setSqlText(queries::stat(!owner.isEmpty()));
    quStat.declareVariable(QStringLiteral("skripta"), dbaccess::VariableType::String);
    quStat.setVariable(QStringLiteral("skripta"), scriptFilter);
    if (!owner.isEmpty()) {
        quStat.declareVariable(QStringLiteral("lastnik"), dbaccess::VariableType::String);
        quStat.setVariable(QStringLiteral("lastnik"), owner);
    }
    quStat.setQueryAllRecords(true);
    quStat.open();
    std::vector<StatGroup> groups;
    const bool withOwner = quStat.fieldIndex(QStringLiteral("SCRIPT_OWNER")) >= 0;
    for (bool more = !quStat.isEmpty(); more; quStat.next(), more = !quStat.eof()) {
        StatGroup group;
        if (withOwner)
            group.owner = quStat.field(QStringLiteral("SCRIPT_OWNER")).asString();
        group.name = quStat.field(QStringLiteral("SCRIPT_NAME")).asString();
        group.date = quStat.field(QStringLiteral("SCRIPT_DATE")).asString();
        group.stat = quStat.field(QStringLiteral("SCRIPT_STAT")).asString();
        group.count = quStat.field(QStringLiteral("STEVEC")).asInteger();
        groups.push_back(group);
    }
    return groups;
}

} // namespace deployment
