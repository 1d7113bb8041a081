// RecordRead: a data set's query and its first rows, read with nothing but the session.
#include "access/RecordRead.h"

#include "access/Session.h"
#include "access/SqlStatement.h"

#include <algorithm>

namespace dbaccess {

std::vector<Record> RecordRead::fetch(ResultCursor& cursor, RecordStore& store, std::size_t count) {
    // The rows go straight into the store's buffers, a batch at a time; only the records that
    // refer to them are gathered, so that the listeners hear of the rows together.
    std::vector<Record> fetched;
    const int width = store.width();
    std::size_t wanted = count;
    while (wanted > 0 && width > 0 && !cursor.exhausted()) {
        std::vector<QVariant>& buffer = store.room(wanted);
        const std::size_t start = buffer.size();
        const std::size_t rows = cursor.fetchRows(buffer, std::min(wanted, store.freeRows(buffer)));
        for (std::size_t i = 0; i < rows; ++i)
            fetched.push_back(Record{buffer.data() + start + i * static_cast<std::size_t>(width)});
        wanted -= rows;
    }
    return fetched;
}

void RecordRead::run() {
    outcome_ = SqlStatement::runOn(session_, text_, variables_, &shape_);
    if (!outcome_.cursor)
        return;
    fields_ = outcome_.cursor->fields();
    store_.reset(fields_.size());
    cursor_ = std::make_shared<ResultCursor>(session_, outcome_.cursor);
    records_ = fetch(*cursor_, store_, firstRows_);
}

} // namespace dbaccess
