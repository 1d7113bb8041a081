// What a data set is doing with its current record, as the grid's indicator column shows it.
#pragma once

namespace dbaccess {

enum class DataSetState {
    Inactive,         // closed
    Browse,
    Edit,             // the current record's values are being changed
    Insert,           // a new record is being filled
    QueryByExample,   // the fields hold conditions for the next open
};

} // namespace dbaccess
