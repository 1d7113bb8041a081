// Set-based runs of row-by-row PL/SQL: a cursor FOR loop that only inserts its row runs as one
// INSERT ... SELECT, and FORALL binds each index's values to its one statement without running
// the statement through the interpreter again.
#include "engine/plsql/Interpreter.h"

#include "engine/OraError.h"
#include "engine/plsql/PlError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <map>

namespace engine::plsql {

namespace {

// What the query may do that a second reading would do again: call PL/SQL or take a sequence's
// next value. After a failed INSERT ... SELECT the loop reads its query once more, row by row.
bool readsWithSideEffects(const sql::CompiledStatement& statement) {
    return statement.sqliteSql.find("ORA_CALL(") != std::string::npos ||
           statement.sqliteSql.find("ORA_NEXTVAL(") != std::string::npos;
}

// Where FORALL reads one bind of its statement for each index.
struct ForallBind {
    const Expr* expr = nullptr;
    // v(i) or v(i).field of a local collection indexed by the FORALL's own index: read from the
    // collection's elements in place, walking them in order rather than looking each one up.
    std::shared_ptr<const Collection> collection;   // held: it outlives any change to the variable
    std::map<std::int64_t, Datum>::const_iterator at;
    bool positioned = false;
};

// The element at `index`, or null when there is none.
const Datum* elementAt(ForallBind& b, std::int64_t index) {
    const auto& elements = b.collection->byNumber;
    if (b.positioned && b.at != elements.end()) {
        if (b.at->first == index) return &b.at->second;
        auto next = std::next(b.at);
        if (next != elements.end() && next->first == index) {
            b.at = next;
            return &next->second;
        }
    }
    b.at = elements.find(index);
    b.positioned = true;
    return b.at == elements.end() ? nullptr : &b.at->second;
}

// FORALL's INSERT ... VALUES written for many rows at once: SQLite runs one statement of many
// rows for much less than as many statements of one. Only a statement whose rows nothing else
// sees one by one qualifies: no triggers, no PL/SQL or sequence called, no other table changed.
class MultiRowInsert {
public:
    static constexpr std::size_t kRows = 64;

    // Inside a SQL statement a failed batch would leave what it recorded: there the rows go one by one.
    MultiRowInsert(const SqlText& sql, bool insideStatement) : sql_(sql), off_(insideStatement) {}

    // The statement for `rows` rows, its binds in binds() (row after row); null when `single`
    // does not qualify.
    const std::shared_ptr<const sql::CompiledStatement>* statementFor(const std::shared_ptr<const sql::CompiledStatement>& single,
                                                                     std::size_t rows) {
        if (single.get() != base_) {
            base_ = single.get();
            byRows_.clear();
            qualifies_ = qualifies(*single);
        }
        if (off_ || !qualifies_) return nullptr;
        auto& many = byRows_[rows];
        if (!many) {
            auto written = std::make_shared<sql::CompiledStatement>(*single);
            written->sqliteSql = head_;
            written->parameters.clear();
            for (std::size_t r = 0; r < rows; ++r) {
                written->sqliteSql += (r ? ", " : "") + renumbered(r * single->parameters.size());
                for (const auto& p : single->parameters)
                    written->parameters.push_back({p.bindName + "#" + std::to_string(r), p.expectedType});
            }
            many = std::move(written);
        }
        auto& all = binds_.all();
        const std::size_t width = sql_.binds.size();
        if (all.size() != rows * width) {
            all.clear();
            for (std::size_t r = 0; r < rows; ++r)
                for (std::size_t b = 0; b < width; ++b)
                    all.push_back(BindVariable{valueBind(b) + "#" + std::to_string(r), bindType(*sql_.binds[b]), Value(), 0, nullptr});
        }
        return &many;
    }

    BindSet& binds() { return binds_; }

private:
    bool qualifies(const sql::CompiledStatement& s) {
        if (s.verb != sql::Verb::Insert || s.rowPlan || !s.parts.empty() || !s.returningInto.empty() || !s.onlyTarget ||
            !s.shortStatement || !sql_.blockBinds.empty() || s.parameters.size() != sql_.binds.size() ||
            s.sqliteSql.find("ORA_CALL(") != std::string::npos || s.sqliteSql.find("ORA_NEXTVAL(") != std::string::npos)
            return false;
        for (std::size_t p = 0; p < s.parameters.size(); ++p)
            if (s.parameters[p].bindName != valueBind(p)) return false;
        // ... VALUES (tuple) and nothing after it; no parameter before it
        const std::string& text = s.sqliteSql;
        const std::size_t values = text.rfind(" VALUES (");
        if (values == std::string::npos || text.back() != ')' || text.find('?') < values) return false;
        head_ = text.substr(0, values + 8);
        tuple_ = text.substr(values + 8);
        // the tuple's opening parenthesis closes at its end; each parameter is ?n
        int depth = 0;
        bool shaped = true;
        const bool closed = eachUnquoted(tuple_, [&](std::size_t i) {
            const char c = tuple_[i];
            if (c == '(') ++depth;
            if (c == ')' && --depth == 0 && i + 1 != tuple_.size()) shaped = false;
            if (c == '?' && (i + 1 == tuple_.size() || !std::isdigit(static_cast<unsigned char>(tuple_[i + 1])))) shaped = false;
        });
        return shaped && closed && depth == 0;
    }

    // Calls visit(i) for each character of `text` outside quoted literals and names; false when
    // a quote is left open.
    template <typename Visit>
    static bool eachUnquoted(const std::string& text, Visit visit) {
        char quote = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else {
                visit(i);
            }
        }
        return quote == 0;
    }

    // The tuple with each ?n as ?(n + shift).
    std::string renumbered(std::size_t shift) const {
        std::string out;
        out.reserve(tuple_.size() + 16);
        std::size_t copied = 0;
        eachUnquoted(tuple_, [&](std::size_t i) {
            if (tuple_[i] != '?') return;
            std::size_t end = i + 1;
            while (end < tuple_.size() && std::isdigit(static_cast<unsigned char>(tuple_[end]))) ++end;
            out.append(tuple_, copied, i + 1 - copied);
            out += std::to_string(std::stoul(tuple_.substr(i + 1, end - i - 1)) + shift);
            copied = end;
        });
        out.append(tuple_, copied, std::string::npos);
        return out;
    }

    const SqlText& sql_;
    const bool off_;
    const sql::CompiledStatement* base_ = nullptr;
    bool qualifies_ = false;
    std::string head_, tuple_;
    std::map<std::size_t, std::shared_ptr<const sql::CompiledStatement>> byRows_;
    BindSet binds_;
};

} // namespace

// Each of the loop's INSERTs is a statement of its own: when the n-th fails, the rows before it
// stay and the error goes on. One INSERT ... SELECT that fails leaves no row, so then the loop
// runs row by row from the start, which leaves exactly the rows and the error the loop would
// have. Where a trigger would see each row's statement, or the query reads the target, the loop
// runs row by row from the outset. True when the INSERT ... SELECT did the loop's work.
bool Interpreter::insertSelectLoop(const Stmt& stmt, Frame& frame) {
    const SqlText& combined = *stmt.insertSelect;
    const SqlText* query = stmt.sql.get();
    if (!query) {
        const Expr& c = *stmt.cursor;
        Frame& owner = c.ref.kind == RefKind::PackageVariable ? env_.package(c.ref.name, *this).frame : frameAt(frame, c.ref.depth);
        const Datum& datum = owner.slots[c.ref.slot];
        if (datum.cursor && datum.cursor->open) return false;   // the loop raises ORA-06511 itself
        query = c.ref.cursorDecl->query.get();
    }
    if (env_.insideStatement()) return false;
    auto statement = current(combined);
    if (statement->rowPlan || !statement->targetObject || readsWithSideEffects(*statement)) return false;
    const auto& read = current(*query)->referencedObjects;
    if (std::find(read.begin(), read.end(), *statement->targetObject) != read.end()) return false;
    BindSet binds = sqlBinds(combined, frame);
    long long rows = 0;
    try {
        rows = env_.dml(statement, binds);
    } catch (const OraError& error) {
        // A break ends the loop as it would have ended it; a lost transaction is lost either way.
        if (error.code() == 1013 || error.message().find("ORA-02091") != std::string::npos) throw;
        return false;
    }
    // SQL% tells of the loop's last INSERT, which inserted one row; no row, no INSERT ran.
    if (rows > 0) {
        sqlRowCount_ = 1;
        sqlFound_ = true;
    }
    return true;
}

// BULK COLLECT of whole rows into a collection of records: each row read from the cursor becomes
// an element in place, appended at the end, without a copy of all rows first.
long long Interpreter::collectRecords(const Expr& target, OpenCursor& rows, Frame& frame) {
    const CollectionType& type = *target.ref.type.collection;
    const auto& fields = type.element.record->fields;
    Datum& holder = slot(target.ref, frame);
    holder.collection = std::make_shared<Collection>();
    Collection& c = *holder.collection;
    c.account = env_.memoryAccount();
    std::vector<PlType> from;
    for (const auto& column : rows.columns) from.push_back(PlType::fromOra(column.type));
    std::int64_t count = 0;
    std::vector<Value> row;
    while (rows.take(row)) {
        Datum item;
        item.fields = std::move(row);
        row = {};
        item.fields.resize(fields.size());
        for (std::size_t f = 0; f < fields.size(); ++f)
            if (f < from.size()) item.fields[f] = convertForAssignment(item.fields[f], from[f], fields[f].type, conversion_);
        c.charge(footprint(item));
        c.byNumber.emplace_hint(c.byNumber.end(), ++count, std::move(item));
    }
    if (type.varray && count > type.limit) {
        holder.collection = std::make_shared<Collection>();
        throw PlError(6532, "ORA-06532: Subscript outside of limit");
    }
    return count;
}

// FORALL runs its statement once for each index (every existing one for INDICES OF), each run a
// statement of its own: when one fails, the runs before it stay and the error goes on. SQL%ROWCOUNT
// then counts the rows of all of them.
Interpreter::Flow Interpreter::execForall(const Stmt& stmt, Frame& frame) {
    std::vector<std::int64_t> indexes;
    if (stmt.indicesOf) {
        Datum holder = datumOf(*stmt.indicesOf, frame);
        if (holder.collection)
            for (const auto& entry : holder.collection->byNumber) indexes.push_back(entry.first);
    } else {
        Value low = valueToNumber(eval(*stmt.low, frame), stmt.low->ref.type, conversion_);
        Value high = valueToNumber(eval(*stmt.high, frame), stmt.high->ref.type, conversion_);
        if (low.isNull() || high.isNull()) valueError("");
        const auto lo = std::llround(low.asReal()), hi = std::llround(high.asReal());
        if (hi >= lo) indexes.reserve(static_cast<std::size_t>(std::min<long long>(hi - lo + 1, 1 << 20)));
        for (auto i = lo; i <= hi; ++i) indexes.push_back(i);
    }
    Datum& index = frame.slots[stmt.loopSlot];
    long long total = 0;
    const Stmt& body = *stmt.body.front();
    const bool direct = body.kind == StmtKind::Sql && body.sql && !body.sql->isQuery && !body.sql->isLock &&
                        body.sql->into.empty() && body.sql->currentOf.empty();
    if (!direct) {
        for (std::int64_t i : indexes) {
            env_.checkBreak();
            index.value = Value::integer(i);
            execStmt(body, frame);
            total += sqlRowCount_;
        }
        sqlRowCount_ = total;
        sqlFound_ = total > 0;
        return Flow::Normal;
    }
    const SqlText& sql = *body.sql;
    frame.line = body.pos.line;
    // The binds of the statement, built once; each index gives them their values.
    std::vector<ForallBind> plan(sql.binds.size());
    for (std::size_t b = 0; b < sql.binds.size(); ++b) {
        const Expr& e = *sql.binds[b];
        plan[b].expr = &e;
        if (e.ref.kind != RefKind::CollectionElement || e.boundArgs.size() != 1) continue;
        const Ref& at = e.boundArgs[0]->ref;
        if (at.kind != RefKind::Variable || at.depth != 0 || at.slot != stmt.loopSlot || at.field >= 0) continue;
        const Datum& holder = collectionOf(e, frame);
        if (holder.collection && holder.collection->byText.empty()) plan[b].collection = holder.collection;
    }
    // The collection stays as it is while the statements run: only PL/SQL called from the
    // statement or its triggers could change it, and such a statement reads every bind afresh.
    auto readBind = [&](std::size_t b, std::int64_t i, bool inPlace, Value& to) {
        ForallBind& read = plan[b];
        const Datum* element = inPlace && read.collection ? elementAt(read, i) : nullptr;
        if (element) {
            const int field = read.expr->ref.field;
            if (field < 0) to = element->value;
            else to = static_cast<std::size_t>(field) < element->fields.size() ? element->fields[field] : Value();
        } else if (read.expr->ref.type.base == BaseType::Collection) {
            to = collectionToSql(datumOf(*read.expr, frame));
        } else {
            to = eval(*read.expr, frame);   // raises what the element's absence raises
        }
    };
    BindSet binds;
    auto runOne = [&](std::int64_t i) {
        env_.checkBreak();
        index.value = Value::integer(i);
        auto statement = current(sql);
        const bool inPlace = !statement->rowPlan && statement->sqliteSql.find("ORA_CALL(") == std::string::npos;
        if (binds.all().empty()) {
            binds = sqlBinds(sql, frame);
        } else {
            auto& all = binds.all();
            for (std::size_t b = 0; b < plan.size(); ++b) readBind(b, i, inPlace, all[b].value);
            for (std::size_t h = 0; h < sql.blockBinds.size(); ++h) all[plan.size() + h].value = bind(sql.blockBinds[h]).value;
        }
        sqlRowCount_ = 0;
        sqlFound_ = false;
        const long long rows = env_.dml(statement, binds);
        for (const auto& name : sql.blockBinds)
            if (auto* returned = binds.find(name)) bind(name).value = returned->value;
        total += rows;
    };
    // An INSERT takes its rows a batch at a time, in one statement of many rows. A batch that
    // fails leaves none of its rows: its indexes then run one by one, so that the rows before the
    // failing one stay and its error goes on, as if each had run alone from the outset.
    MultiRowInsert batches(sql, env_.insideStatement());
    for (std::size_t k = 0; k < indexes.size();) {
        const std::size_t count = std::min(MultiRowInsert::kRows, indexes.size() - k);
        const auto* many = count > 1 ? batches.statementFor(current(sql), count) : nullptr;
        if (!many) {
            runOne(indexes[k++]);
            continue;
        }
        bool filled = true;
        try {
            auto& all = batches.binds().all();
            for (std::size_t r = 0; r < count; ++r) {
                index.value = Value::integer(indexes[k + r]);
                for (std::size_t b = 0; b < plan.size(); ++b) readBind(b, indexes[k + r], true, all[r * plan.size() + b].value);
            }
        } catch (const OraError&) {
            filled = false;
        }
        if (filled) {
            env_.checkBreak();
            try {
                total += env_.dml(*many, batches.binds());
                k += count;
                continue;
            } catch (const OraError& error) {
                if (error.code() == 1013 || error.message().find("ORA-02091") != std::string::npos) throw;
            }
        }
        for (std::size_t r = 0; r < count; ++r) runOne(indexes[k + r]);
        k += count;
    }
    sqlRowCount_ = total;
    sqlFound_ = total > 0;
    return Flow::Normal;
}

} // namespace engine::plsql
