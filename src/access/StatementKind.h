// What kind of statement a text is, known after it was described or executed.
#pragma once

namespace dbaccess {

enum class StatementKind { Unknown, Query, Dml, PlSql, Ddl, Other };

} // namespace dbaccess
