// Running embedded SQL, cursors and dynamic SQL: PL/SQL values go in as binds, rows come back
// into variables and records.
#include "engine/plsql/Interpreter.h"

#include "engine/OraError.h"
#include "engine/builtins/ObjectValue.h"
#include "engine/plsql/ObjectSql.h"
#include "engine/plsql/PreparedStatements.h"
#include "engine/sql/Lexer.h"

#include <algorithm>

namespace engine::plsql {

namespace {

// On recompilation the SQL compiler asks for the same names in the same order as at check
// time: the answers are replayed.
class ReplayScope : public sql::NameScope {
public:
    explicit ReplayScope(const SqlText& sql) : sql_(sql) {}
    std::optional<sql::ScopedName> resolve(const std::vector<std::string>&) override {
        if (next_ >= sql_.binds.size()) return std::nullopt;
        const Expr& e = *sql_.binds[next_];
        return scopedBind(valueBind(next_++), e);
    }
    // An element (v(i)) was a call at check time; any other call is a function of SQL's.
    std::optional<sql::ScopedName> resolveElement(const sql::ast::Expr& call) override {
        if (next_ >= sql_.binds.size()) return std::nullopt;
        const Expr& e = *sql_.binds[next_];
        if (e.kind != ExprKind::Call || e.parts != call.parts) return std::nullopt;
        return sql::ScopedName{valueBind(next_++), bindType(e)};
    }

private:
    const SqlText& sql_;
    std::size_t next_ = 0;
};

// The binds of a dynamic statement, each name once, in the order USING fills them.
std::vector<std::string> placeholderNames(const std::string& text) {
    std::vector<std::string> names;
    for (const auto& t : sql::Lexer::tokenize(text))
        if (t.kind == sql::TokenKind::Bind && std::find(names.begin(), names.end(), t.text) == names.end()) names.push_back(t.text);
    return names;
}

} // namespace

std::shared_ptr<const sql::CompiledStatement> Interpreter::current(const SqlText& sql) {
    const std::int64_t generation = env_.schemaGeneration();
    if (sql.generation == generation) return sql.compiled;
    PreparedStatements& prepared = env_.preparedStatements();
    if (auto statement = prepared.find(sql, generation)) return statement;
    BindSet types;
    for (std::size_t i = 0; i < sql.binds.size(); ++i) types.declare(valueBind(i), bindType(*sql.binds[i]));
    if (binds_)
        for (const auto& b : binds_->all()) types.declare(b.name, b.type, b.maxSize);
    if (!sql.currentOf.empty()) types.declare("PLCUR$", OraType::Rowid);
    if (!sql.isQuery)
        for (std::size_t i = 0; i < sql.into.size(); ++i) types.declare(returningBind(i), bindType(*sql.into[i]));
    ReplayScope scope(sql);
    auto statement = env_.compileSql(sql.text, types, sql.binds.empty() ? nullptr : &scope);
    prepared.store(sql, generation, statement);
    return statement;
}

BindSet Interpreter::sqlBinds(const SqlText& sql, Frame& frame) {
    BindSet set;
    // The value binds' names are distinct and upper-case already: they go in without a lookup.
    auto& all = set.all();
    all.reserve(sql.binds.size() + sql.blockBinds.size() + (sql.isQuery ? 0 : sql.into.size()) + 1);
    for (std::size_t i = 0; i < sql.binds.size(); ++i) {
        const Expr& e = *sql.binds[i];
        Value value = e.ref.type.base == BaseType::Collection ? collectionToSql(datumOf(e, frame))
                      : isObjectType(e.ref.type)              ? objectToSql(datumOf(e, frame))
                                                              : eval(e, frame);
        all.push_back(BindVariable{valueBind(i), bindType(e), std::move(value), 0, nullptr});
    }
    for (const auto& name : sql.blockBinds) {
        BindVariable& source = bind(name);
        auto& b = set.declare(source.name, source.type, source.maxSize);
        b.value = source.value;
    }
    if (!sql.isQuery)
        for (std::size_t i = 0; i < sql.into.size(); ++i) set.declare(returningBind(i), bindType(*sql.into[i]));
    if (!sql.currentOf.empty()) {
        Datum& cursor = slot(sql.currentOfRef, frame);
        if (!cursor.cursor || !cursor.cursor->open) throw oraError(1001, "invalid cursor");
        set.declare("PLCUR$", OraType::Rowid).value = cursor.cursor->currentRowid;
    }
    return set;
}

std::shared_ptr<OpenCursor> Interpreter::runQuery(const SqlText& sql, Frame& frame, std::size_t maxRows) {
    auto statement = current(sql);
    BindSet binds = sqlBinds(sql, frame);
    auto rows = env_.query(statement, binds, maxRows);
    rows->hiddenRowid = sql.hiddenRowid;
    if (sql.hiddenRowid && !rows->columns.empty()) rows->columns.pop_back();
    rows->open = true;
    return rows;
}

void Interpreter::execSql(const Stmt& stmt, Frame& frame) {
    const SqlText& sql = *stmt.sql;
    if (sql.isLock) {
        BindSet none;
        env_.executeText(sql.text, none);
        return;
    }
    if (sql.isQuery && sql.bulk) {
        auto rows = runQuery(sql, frame, 0);
        bool wholeRows = sql.into.size() == 1 && sql.into[0]->ref.type.collection->element.record;
        if (wholeRows) {
            sqlRowCount_ = collectRecords(*sql.into[0], *rows, frame);
            sqlFound_ = sqlRowCount_ > 0;
            return;
        }
        rows->readAll();
        if (!wholeRows && sql.into.size() != rows->columns.size()) throw oraError(rows->columns.size() > sql.into.size() ? 913 : 947);
        for (std::size_t i = 0; i < sql.into.size(); ++i) fillCollection(*sql.into[i], rows->rows, i, rows->columns, frame);
        sqlRowCount_ = static_cast<long long>(rows->rows.size());
        sqlFound_ = !rows->rows.empty();
        return;
    }
    if (sql.isQuery) {
        auto rows = runQuery(sql, frame, 2);
        if (rows->rows.empty()) {
            sqlRowCount_ = 0;
            sqlFound_ = false;
            throw oraError(1403);
        }
        if (rows->rows.size() > 1) {
            sqlRowCount_ = 1;
            throw oraError(1422);
        }
        assignRow(sql.into, rows->rows[0], rows->columns, frame);
        sqlRowCount_ = 1;
        sqlFound_ = true;
        return;
    }
    auto statement = current(sql);
    BindSet binds = sqlBinds(sql, frame);
    sqlRowCount_ = 0;
    sqlFound_ = false;
    long long rows = env_.dml(statement, binds);
    sqlRowCount_ = rows;
    sqlFound_ = rows > 0;
    for (const auto& name : sql.blockBinds)
        if (auto* returned = binds.find(name)) bind(name).value = returned->value;
    for (std::size_t i = 0; i < sql.into.size(); ++i) {
        const auto* returned = binds.find(returningBind(i));
        assign(*sql.into[i], returned ? returned->value : Value(), PlType::fromOra(bindType(*sql.into[i])), frame);
    }
}

void Interpreter::assignRow(const std::vector<ExprPtr>& targets, const std::vector<Value>& row,
                            const std::vector<ColumnDescription>& columns, Frame& frame) {
    // an object column fetched whole into a variable of its type
    if (targets.size() == 1 && columns.size() == 1 && isObjectType(targets[0]->ref.type) &&
        (row[0].isNull() || builtins::isObjectValue(row[0]))) {
        assignDatum(*targets[0], objectFromSql(row[0], *targets[0]->ref.type.record, conversion_), targets[0]->ref.type, frame);
        return;
    }
    if (targets.size() == 1 && targets[0]->ref.type.base == BaseType::Record) {
        const auto& record = *targets[0]->ref.type.record;
        if (record.fields.size() != columns.size()) throw oraError(6504, "PL/SQL: Return types of Result Set variables or query do not match");
        Datum d;
        d.fields.reserve(columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i)
            d.fields.push_back(convertForAssignment(row[i], PlType::fromOra(columns[i].type), record.fields[i].type, conversion_));
        // A plain record variable takes the converted fields as they are (a FETCH per row in a
        // loop): converting them once more to the same field types would change nothing.
        const Expr& target = *targets[0];
        if (target.kind != ExprKind::Bind && target.ref.kind != RefKind::CollectionElement && record.objectType.empty()) {
            slot(target.ref, frame).fields = std::move(d.fields);
            return;
        }
        assignDatum(target, d, target.ref.type, frame);
        return;
    }
    if (targets.size() != columns.size())
        throw oraError(targets.size() < columns.size() ? 913 : 947, targets.size() < columns.size() ? "too many values" : "");
    for (std::size_t i = 0; i < targets.size(); ++i) assign(*targets[i], row[i], PlType::fromOra(columns[i].type), frame);
}

bool Interpreter::fetchRow(OpenCursor& cursor, std::vector<Value>& row) {
    if (!cursor.open) throw oraError(1001, "invalid cursor");
    if (!cursor.take(row)) {
        cursor.found = false;
        return false;
    }
    if (cursor.hiddenRowid) {
        cursor.currentRowid = row.back();
        row.pop_back();
    }
    ++cursor.rowCount;
    cursor.found = true;
    return true;
}

std::shared_ptr<OpenCursor> Interpreter::openNamed(const Expr& c, Frame& frame) {
    // a package's cursor lives in the package's state, where its query reads its names
    Frame& owner = c.ref.kind == RefKind::PackageVariable ? env_.package(c.ref.name, *this).frame : frameAt(frame, c.ref.depth);
    Datum& datum = owner.slots[c.ref.slot];
    if (datum.cursor && datum.cursor->open) throw OraError(6511, "ORA-06511: PL/SQL: cursor already open");
    const CursorDecl& decl = *c.ref.cursorDecl;
    if (!decl.query) throw oraError(1001, "invalid cursor");
    // Parameters live in the frame that declares the cursor, where its query reads them.
    for (std::size_t i = 0; i < decl.params.size(); ++i) {
        const ParamDecl& p = decl.params[i];
        const ExprPtr& arg = i < c.boundArgs.size() ? c.boundArgs[i] : nullptr;
        Value v = arg ? eval(*arg, frame) : eval(*p.defaultValue, owner);
        owner.slots[p.slot].value = convertForAssignment(v, arg ? arg->ref.type : p.defaultValue->ref.type, p.type, conversion_);
    }
    datum.cursor = runQuery(*decl.query, owner);
    return datum.cursor;
}

void Interpreter::openCursor(const Stmt& stmt, Frame& frame) { openNamed(*stmt.cursor, frame); }

void Interpreter::openFor(const Stmt& stmt, Frame& frame) {
    std::shared_ptr<OpenCursor> rows;
    if (stmt.sql) {
        rows = runQuery(*stmt.sql, frame);
    } else {
        std::string text = valueToText(eval(*stmt.value, frame), stmt.value->ref.type, conversion_);
        BindSet binds;
        std::vector<std::string> names = placeholderNames(text);
        for (std::size_t i = 0; i < names.size() && i < stmt.usingArgs.size(); ++i) {
            const Expr& a = *stmt.usingArgs[i];
            binds.declare(names[i], a.ref.type.oraType() == OraType::Unknown ? OraType::Varchar2 : a.ref.type.oraType()).value = eval(a, frame);
        }
        ExecResult result = env_.executeText(text, binds);
        rows = std::make_shared<OpenCursor>();
        if (!result.cursor) throw oraError(6504, "PL/SQL: Return types of Result Set variables or query do not match");
        rows->columns = result.cursor->columns();
        std::vector<Value> row;
        while (result.cursor->fetch(row)) rows->rows.push_back(row);
        rows->open = true;
    }
    if (stmt.cursor->kind == ExprKind::Bind) {
        Datum datum;
        datum.cursor = rows;
        assignDatum(*stmt.cursor, datum, PlType::of(BaseType::RefCursor), frame);
        return;
    }
    slot(stmt.cursor->ref, frame).cursor = rows;
}

void Interpreter::fetch(const Stmt& stmt, Frame& frame) {
    Datum& datum = slot(stmt.cursor->ref, frame);
    if (!datum.cursor) throw oraError(1001, "invalid cursor");
    std::vector<Value> row;
    if (stmt.bulk) {
        // up to LIMIT rows (all that are left without one) replace what the collections held
        std::int64_t limit = 0;
        if (stmt.limit) {
            Value n = valueToNumber(eval(*stmt.limit, frame), stmt.limit->ref.type, conversion_);
            if (n.isNull() || n.asReal() < 1) throw PlError(6502, "ORA-06502: PL/SQL: numeric or value error");
            limit = static_cast<std::int64_t>(n.asReal());
        }
        std::vector<std::vector<Value>> rows;
        while ((limit == 0 || static_cast<std::int64_t>(rows.size()) < limit) && fetchRow(*datum.cursor, row)) rows.push_back(row);
        const auto& columns = datum.cursor->columns;
        for (std::size_t i = 0; i < stmt.into.size(); ++i) fillCollection(*stmt.into[i], rows, i, columns, frame);
        return;
    }
    if (fetchRow(*datum.cursor, row)) assignRow(stmt.into, row, datum.cursor->columns, frame);
}

void Interpreter::closeCursor(const Stmt& stmt, Frame& frame) {
    Datum& datum = slot(stmt.cursor->ref, frame);
    if (!datum.cursor || !datum.cursor->open) throw oraError(1001, "invalid cursor");
    datum.cursor->close();
}

Value Interpreter::cursorAttribute(const Expr& e, Frame& frame) {
    auto boolean = [](std::optional<bool> b) { return b ? Value::integer(*b ? 1 : 0) : Value(); };
    if (e.ref.sqlCursor) {
        switch (e.attr) {
        case CursorAttr::Found: return boolean(sqlFound_);
        case CursorAttr::NotFound: return boolean(sqlFound_ ? std::optional<bool>(!*sqlFound_) : std::nullopt);
        case CursorAttr::IsOpen: return Value::integer(0);
        case CursorAttr::RowCount: return sqlFound_ ? Value::integer(sqlRowCount_) : Value();
        }
    }
    // a package's cursor (its package named in the reference) lives in the package's state
    Datum& datum = e.ref.name.empty() ? slot(e.ref, frame) : env_.package(e.ref.name, *this).frame.slots.at(e.ref.slot);
    bool open = datum.cursor && datum.cursor->open;
    if (e.attr == CursorAttr::IsOpen) return Value::integer(open ? 1 : 0);
    if (!open) throw oraError(1001, "invalid cursor");
    const OpenCursor& c = *datum.cursor;
    switch (e.attr) {
    case CursorAttr::Found: return boolean(c.found);
    case CursorAttr::NotFound: return boolean(c.found ? std::optional<bool>(!*c.found) : std::nullopt);
    case CursorAttr::RowCount: return Value::integer(c.rowCount);
    default: return Value();
    }
}

void Interpreter::executeImmediate(const Stmt& stmt, Frame& frame) {
    std::string text = valueToText(eval(*stmt.value, frame), stmt.value->ref.type, conversion_);
    if (text.empty()) throw oraError(900, "invalid SQL statement");
    std::vector<std::string> names = placeholderNames(text);
    if (names.size() > stmt.usingArgs.size()) throw oraError(1008);
    BindSet binds;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Expr& a = *stmt.usingArgs[i];
        OraType type = bindType(a);
        auto& b = binds.declare(names[i], type, type == OraType::Varchar2 ? 32767 : 0);
        if (stmt.usingModes[i] != 1) b.value = eval(a, frame);
    }
    ExecResult result = env_.executeText(text, binds);
    if (result.cursor) {
        std::vector<Value> row;
        if (stmt.into.empty()) {
            while (result.cursor->fetch(row)) {
            }
        } else {
            if (!result.cursor->fetch(row)) throw oraError(1403);
            std::vector<Value> extra;
            if (result.cursor->fetch(extra)) throw oraError(1422);
            assignRow(stmt.into, row, result.cursor->columns(), frame);
        }
        sqlRowCount_ = 1;
        sqlFound_ = true;
    } else {
        sqlRowCount_ = result.rowsProcessed;
        sqlFound_ = result.rowsProcessed > 0;
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        if (stmt.usingModes[i] != 0) {
            const BindVariable* b = binds.find(names[i]);
            assign(*stmt.usingArgs[i], b->value, PlType::fromOra(b->type), frame);
        }
}

Interpreter::Flow Interpreter::execForCursor(const Stmt& stmt, Frame& frame) {
    if (stmt.insertSelect && insertSelectLoop(stmt, frame)) return Flow::Normal;
    std::shared_ptr<OpenCursor> rows = stmt.sql ? runQuery(*stmt.sql, frame) : openNamed(*stmt.cursor, frame);
    Flow result = Flow::Normal;
    std::vector<Value> row;
    try {
        while (fetchRow(*rows, row)) {
            env_.checkBreak();
            // the record takes the row's values; the next fetch refills `row` in place
            frame.slots[stmt.loopSlot].fields.swap(row);
            bool stop = false;
            Flow flow = execLoopBody(stmt, frame, stop);
            if (stop) {
                result = flow;
                break;
            }
        }
    } catch (...) {
        rows->close();
        throw;
    }
    rows->close();
    return result;
}

} // namespace engine::plsql
