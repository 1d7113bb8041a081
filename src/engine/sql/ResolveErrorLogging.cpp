// LOG ERRORS: the error logging table, and what of a failed row goes into it.
#include "engine/sql/Resolver.h"

#include "engine/sql/TypeRules.h"

namespace engine::sql {

std::shared_ptr<bound::ErrorLogTarget> Resolver::resolveErrorLogging(const ast::ErrorLogging& logging,
                                                                      const bound::Dml& dml) {
    std::string owner = logging.table.owner, name = logging.table.name;
    int offset = logging.table.name.empty() ? logging.offset : logging.table.offset;
    if (name.empty()) {
        // the default: ERR$_ and the first 25 characters of the target's name, beside it
        owner = dml.target.owner;
        name = "ERR$_" + dml.target.name.substr(0, 25);
    }
    ObjectInfo table = findTable(owner, name, logging.table.link, "INSERT", offset);
    if (table.type != catalog::ObjectType::Table) context_.fail(942, offset);
    auto has = [&](const std::string& column) {
        for (const auto& c : table.columns)
            if (c.name == column) return true;
        return false;
    };
    for (const char* mandatory : {"ORA_ERR_NUMBER$", "ORA_ERR_MESG$", "ORA_ERR_ROWID$", "ORA_ERR_OPTYP$", "ORA_ERR_TAG$"})
        if (!has(mandatory))
            context_.fail(38900, offset,
                          std::string("missing mandatory column \"") + mandatory + "\" of error log table \"" + name + "\"");
    auto target = std::make_shared<bound::ErrorLogTarget>();
    target->sqliteTable = table.sqliteName.empty() ? table.owner + "." + table.name : table.sqliteName;
    for (std::size_t i = 0; i < dml.target.columns.size(); ++i) {
        const ColumnInfo& c = dml.target.columns[i];
        // LOB and binary values are not logged, as on Oracle
        if (!has(c.name) || c.type == OraType::Clob || c.type == OraType::Blob || c.type == OraType::Long ||
            c.type == OraType::LongRaw || c.type == OraType::Raw)
            continue;
        auto value = types::makeNode(bound::Kind::Param, logging.offset, c.type);
        value->paramIndex = static_cast<int>(i) + 6;
        target->columns.push_back(c.name);
        target->values.push_back(types::toText(value));
    }
    Scope none;
    if (logging.tag) target->tag = types::toText(resolveExpr(*logging.tag, none, Clause::Values));
    if (!logging.unlimited)
        target->rejectLimit = logging.rejectLimit ? types::toNumber(resolveExpr(*logging.rejectLimit, none, Clause::Values))
                                                  : types::makeLiteral("0", OraType::Number, logging.offset);
    return target;
}

} // namespace engine::sql
