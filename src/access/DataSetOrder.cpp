// DataSet: the fetched records put in another order, as a grid sorted by a column shows them.
#include "access/DataSet.h"

#include "access/DataSetListener.h"
#include "access/OracleError.h"

namespace dbaccess {

void DataSet::reorderRecords(const std::vector<int>& order) {
    if (order.size() != records_.size())
        throw OracleError(0, QStringLiteral("The new order does not name every fetched record."));
    checkBrowseMode();
    std::vector<bool> seen(records_.size(), false);
    for (int from : order) {
        if (from < 0 || from >= recordCount() || seen[static_cast<std::size_t>(from)])
            throw OracleError(0, QStringLiteral("The new order does not name every fetched record."));
        seen[static_cast<std::size_t>(from)] = true;
    }
    notify([this](DataSetListener& l) { l.recordsAboutToBeReordered(*this); });
    std::vector<Record> reordered;
    reordered.reserve(records_.size());
    int current = -1;
    for (std::size_t to = 0; to < order.size(); ++to) {
        if (order[to] == current_)
            current = static_cast<int>(to);
        reordered.push_back(std::move(records_[static_cast<std::size_t>(order[to])]));
    }
    records_.swap(reordered);
    // The same record stays current; the listeners hear of its new place with the new order.
    current_ = current;
    bof_ = current_ <= 0;
    eof_ = records_.empty();
    notify([this](DataSetListener& l) { l.recordsReordered(*this); });
    notify([this](DataSetListener& l) { l.currentChanged(*this, current_); });
}

} // namespace dbaccess
