// A handful of recent shapes is enough: a session repeats few queries at a time.
#include "access/embedded/ResultShapeCache.h"

#include "access/embedded/EmbeddedTypes.h"
#include "engine/Cursor.h"

#include <algorithm>

namespace dbaccess::embedded {

namespace {

constexpr std::size_t kMaxShapes = 16;

bool sameColumns(const std::vector<engine::ColumnDescription>& a, const std::vector<engine::ColumnDescription>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const engine::ColumnDescription& x, const engine::ColumnDescription& y) {
                          return x.type == y.type && x.size == y.size && x.precision == y.precision &&
                                 x.scale == y.scale && x.nullable == y.nullable && x.name == y.name;
                      });
}

} // namespace

std::shared_ptr<const ResultShape> ResultShapeCache::shapeOf(const std::vector<engine::ColumnDescription>& columns) {
    auto hit = std::find_if(entries_.begin(), entries_.end(),
                            [&](const Entry& e) { return sameColumns(e.columns, columns); });
    if (hit != entries_.end()) {
        std::rotate(entries_.begin(), hit, hit + 1);
        return entries_.front().shape;
    }
    auto shape = std::make_shared<ResultShape>();
    shape->fields.reserve(static_cast<qsizetype>(columns.size()));
    shape->types.reserve(columns.size());
    for (const engine::ColumnDescription& column : columns) {
        shape->fields << fieldDef(column);
        shape->types.push_back(static_cast<int>(column.type));
    }
    if (entries_.size() >= kMaxShapes)
        entries_.pop_back();
    entries_.insert(entries_.begin(), Entry{columns, shape});
    return shape;
}

} // namespace dbaccess::embedded
