// DBMS_SQL's array interface: DML run once for each element of the bound arrays, and queries
// fetched in batches into the defined arrays.
#include "engine/plsql/builtins/DynamicSqlCursor.h"

#include "engine/OraError.h"

#include <algorithm>
#include <limits>

namespace engine::plsql {

void DynamicSqlCursor::bindArray(const std::string& name, OraType type, std::vector<Value> elements) {
    arrayBinds_[placeholder(name)] = ArrayBind{type, std::move(elements)};
}

void DynamicSqlCursor::defineArray(int position, OraType type, std::int64_t count, std::int64_t lowerBound) {
    define(position, type);
    arrayDefines_[position] = ArrayDefine{type, count, lowerBound, lowerBound};
}

void DynamicSqlCursor::resetArrays() {
    batch_.clear();
    for (auto& [position, define] : arrayDefines_) define.next = define.lowerBound;
}

// As many runs as the shortest array has elements, each with the next element of every array.
long long DynamicSqlCursor::executeArrays(BuiltinContext& session) {
    if (kind_ == StatementKind::Query) throw unimplemented("DBMS_SQL.BIND_ARRAY in a query");
    std::size_t runs = std::numeric_limits<std::size_t>::max();
    for (const auto& [name, array] : arrayBinds_) runs = std::min(runs, array.elements.size());
    long long total = 0;
    for (std::size_t k = 0; k < runs; ++k) {
        session.checkBreak();
        for (const auto& [name, array] : arrayBinds_) binds_.declare(name, array.type, 0).value = array.elements[k];
        total += session.executeText(text_, binds_).rowsProcessed;
    }
    return total;
}

long long DynamicSqlCursor::fetchRows() {
    if (arrayDefines_.empty()) return fetch() ? 1 : 0;
    if (!rows_) throw oraError(1002, "fetch out of sequence");
    std::int64_t count = std::numeric_limits<std::int64_t>::max();
    for (const auto& [position, define] : arrayDefines_) count = std::min(count, define.count);
    batch_.clear();
    std::vector<Value> row;
    while (static_cast<std::int64_t>(batch_.size()) < count) {
        if (!rows_->fetch(row)) {
            rows_.reset();
            break;
        }
        batch_.push_back(row);
    }
    hasRow_ = false;
    return static_cast<long long>(batch_.size());
}

std::map<std::int64_t, Value> DynamicSqlCursor::columnValues(int position, OraType wanted, const ConversionContext& session) {
    auto defined = arrayDefines_.find(position);
    if (defined == arrayDefines_.end()) throw oraError(1007, "variable not in select list");
    std::map<std::int64_t, Value> values;
    // Each row of the batch goes through the one-row conversion, as COLUMN_VALUE of a scalar does.
    const std::vector<Value> kept = std::move(row_);
    try {
        for (const auto& row : batch_) {
            row_ = row;
            hasRow_ = true;
            values[defined->second.next++] = columnValue(position, wanted, session);
        }
    } catch (...) {
        row_ = kept;
        hasRow_ = false;
        throw;
    }
    row_ = kept;
    hasRow_ = false;
    return values;
}

} // namespace engine::plsql
