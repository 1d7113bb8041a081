// Result descriptions in the client's form, kept for the queries a session runs again, so that
// reopening a query does not convert every column description anew.
#pragma once

#include "access/FieldDef.h"

#include <QList>

#include <memory>
#include <vector>

namespace engine {
struct ColumnDescription;
}

namespace dbaccess::embedded {

struct ResultShape {
    QList<FieldDef> fields;
    std::vector<int> types;   // engine::OraType per column, to shape each fetched value
};

// Entries are matched by the column descriptions themselves, never by where they live, so a
// statement recompiled after DDL can never pick up a stale shape.
class ResultShapeCache {
public:
    std::shared_ptr<const ResultShape> shapeOf(const std::vector<engine::ColumnDescription>& columns);

private:
    struct Entry {
        std::vector<engine::ColumnDescription> columns;
        std::shared_ptr<const ResultShape> shape;
    };
    std::vector<Entry> entries_;   // most recently used first
};

} // namespace dbaccess::embedded
