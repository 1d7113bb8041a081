// DBMS_SQL's members over the session's numbered cursors.
#include "engine/plsql/builtins/DbmsSql.h"

#include "engine/OraError.h"
#include "engine/builtins/Utf8.h"
#include "engine/plsql/builtins/BuiltinArguments.h"
#include "engine/plsql/builtins/DbmsSqlCursors.h"
#include "engine/plsql/builtins/DbmsSqlTypes.h"
#include "engine/plsql/builtins/IndexedTable.h"

namespace engine::plsql {

namespace {

// Short aliases for the types that fill the member table below.
constexpr OraType N = OraType::Number;
constexpr OraType V = OraType::Varchar2;
constexpr OraType D = OraType::Date;

// The cursor registry lives in the session slot named DBMS_SQL and is created on first use, so
// cursor numbers persist across calls in one session. The cast relies on only a DbmsSqlCursors
// being stored in that slot.
DbmsSqlCursors& cursorsOf(BuiltinContext& context) {
    auto& slot = context.sessionSlot("DBMS_SQL");
    if (!slot) slot = std::make_shared<DbmsSqlCursors>();
    return *std::static_pointer_cast<DbmsSqlCursors>(slot);
}

// A NULL or unreadable size becomes 0.
int sizeArgument(const Value& value) {
    auto size = integerArgument(value);
    return size ? static_cast<int>(*size) : 0;
}

} // namespace

DbmsSql::DbmsSql() {
    // Overloads are resolved by their parameter types. call reads params.at(2).type to learn which
    // overload the caller matched.
    const BuiltinParam c = inParam("C", N);
    // Overloads of one member differ in the type of the value they carry.
    for (OraType t : {N, V, D}) {
        BuiltinMember bind{"BIND_VARIABLE", {c, inParam("NAME", V), inParam("VALUE", t)}, std::nullopt};
        // Only the VARCHAR2 overloads get the trailing size parameter. call tests params.size() >
        // 3 to decide whether to read it.
        if (t == V) bind.params.push_back(inParam("OUT_VALUE_SIZE", N, Value::null()));
        members_.push_back(bind);
        BuiltinMember define{"DEFINE_COLUMN", {c, inParam("POSITION", N), inParam("COLUMN", t)}, std::nullopt};
        if (t == V) define.params.push_back(inParam("COLUMN_SIZE", N, Value::null()));
        members_.push_back(define);
        members_.push_back({"COLUMN_VALUE", {c, inParam("POSITION", N), outParam("VALUE", t)}, std::nullopt});
        members_.push_back({"VARIABLE_VALUE", {c, inParam("NAME", V), outParam("VALUE", t)}, std::nullopt});
    }
    // The array interface: each table type has its own overload in Oracle, told apart by the
    // parameter's name here (the table carries its element type with it).
    for (const char* table : {"N_TAB", "C_TAB", "D_TAB", "CL_TAB", "BL_TAB"}) {
        // INDEX1 and INDEX2 default to NULL, and call treats NULL as no bound on that side.
        members_.push_back({"BIND_ARRAY",
                            {c, inParam("NAME", V), tableParam(table, ParamMode::In), inParam("INDEX1", N, Value::null()),
                             inParam("INDEX2", N, Value::null())},
                            std::nullopt});
        members_.push_back({"DEFINE_ARRAY",
                            {c, inParam("POSITION", N), tableParam(table, ParamMode::In), inParam("CNT", N),
                             inParam("LOWER_BOUND", N)},
                            std::nullopt});
        // The table is IN OUT because call merges the fetched values into the caller's existing
        // table.
        members_.push_back({"COLUMN_VALUE", {c, inParam("POSITION", N), tableParam(table, ParamMode::InOut)}, std::nullopt});
    }
    members_.push_back({"DEFINE_COLUMN_LONG", {c, inParam("POSITION", N)}, std::nullopt});
    members_.push_back({"COLUMN_VALUE_LONG",
                        {c, inParam("POSITION", N), inParam("LENGTH", N), inParam("OFFSET", N), outParam("VALUE", V),
                         outParam("VALUE_LENGTH", N)},
                        std::nullopt});
    members_.push_back({"OPEN_CURSOR", {}, N});
    members_.push_back({"PARSE", {c, inParam("STATEMENT", V), inParam("LANGUAGE_FLAG", N)}, std::nullopt});
    members_.push_back({"EXECUTE", {c}, N});
    members_.push_back({"FETCH_ROWS", {c}, N});
    members_.push_back({"EXECUTE_AND_FETCH", {c, inParam("EXACT", OraType::Boolean, booleanValue(false))}, N});
    // IN OUT so that call can set the caller's cursor variable to NULL after closing.
    members_.push_back({"CLOSE_CURSOR", {inOutParam("C", N)}, std::nullopt});
    members_.push_back({"IS_OPEN", {c}, OraType::Boolean});
    // The DESC_TAB argument is checked as the package's type where it is declared.
    members_.push_back({"DESCRIBE_COLUMNS", {c, outParam("COL_CNT", N), outParam("DESC_T", OraType::Unknown)}, std::nullopt});
    members_.push_back({"DESCRIBE_COLUMNS2", {c, outParam("COL_CNT", N), outParam("DESC_T", OraType::Unknown)}, std::nullopt});
    members_.push_back({"DESCRIBE_COLUMNS3", {c, outParam("COL_CNT", N), outParam("DESC_T", OraType::Unknown)}, std::nullopt});
    // Implicit results: a client of this server reads none, so the cursor is only taken over.
    const BuiltinParam toClient = inParam("TO_CLIENT", OraType::Boolean, booleanValue(true));
    members_.push_back({"RETURN_RESULT", {inOutParam("RC", OraType::Cursor), toClient}, std::nullopt});
    // The numeric overload takes a DBMS_SQL cursor number, and the other takes a ref cursor.
    members_.push_back({"RETURN_RESULT", {inOutParam("RC", N), toClient}, std::nullopt});
}

// Package types such as the DESC_TAB records are resolved by name through dbmsSqlType.
std::optional<PlType> DbmsSql::type(const std::string& name) const { return dbmsSqlType(name); }

// These are the LANGUAGE_FLAG values. PARSE accepts them but doesn't distinguish between them.
std::optional<Value> DbmsSql::constant(const std::string& name) const {
    if (name == "V6") return Value::integer(0);
    if (name == "NATIVE") return Value::integer(1);
    if (name == "V7") return Value::integer(2);
    return std::nullopt;
}

// OPEN_CURSOR and RETURN_RESULT are handled before any cursor number is read. OPEN_CURSOR has no
// arguments, and the first argument of RETURN_RESULT may be a ref cursor.
Value DbmsSql::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) {
    auto& cursors = cursorsOf(context);
    const std::string& m = member.name;
    if (m == "OPEN_CURSOR") return Value::integer(cursors.open());
    if (m == "RETURN_RESULT") {
        // For a cursor number, this only checks that the cursor exists, since get throws
        // otherwise. The cursor stays open, and the ref-cursor overload does nothing.
        if (member.params.at(0).type == N) cursors.get(integerArgument(args.at(0)));
        return Value::null();
    }

    // A NULL number leaves id empty. IS_OPEN then answers false, and the members below fail in
    // get.
    auto id = integerArgument(args.at(0));
    if (m == "IS_OPEN") return booleanValue(cursors.isOpen(id));
    if (m == "CLOSE_CURSOR") {
        cursors.close(id);
        // Writes NULL back through the IN OUT parameter so the caller's variable no longer holds
        // the closed number.
        args[0] = Value::null();
        return Value::null();
    }

    // Every remaining member needs an open cursor. get raises ORA-01001 for a NULL number and
    // ORA-29471 for a number that isn't open.
    DynamicSqlCursor& cursor = cursors.get(id);
    if (m == "PARSE") {
        // Every language flag means today's SQL, as in Oracle's own later versions.
        std::string text = textArgument(args.at(1));
        // An empty or NULL statement raises ORA-00900 before the cursor is touched.
        if (text.empty()) throw oraError(900);
        cursor.parse(context, text);
    } else if (m == "BIND_VARIABLE") {
        OraType type = member.params.at(2).type;
        // Only the VARCHAR2 overload carries OUT_VALUE_SIZE. The other overloads pass 0.
        int size = member.params.size() > 3 ? sizeArgument(args.at(3)) : 0;
        cursor.bind(textArgument(args.at(1)), type, args.at(2), size);
    } else if (m == "DEFINE_COLUMN") {
        auto position = integerArgument(args.at(1));
        // A NULL position is passed on as 0.
        cursor.define(position ? static_cast<int>(*position) : 0, member.params.at(2).type);
    } else if (m == "DEFINE_COLUMN_LONG") {
        auto position = integerArgument(args.at(1));
        cursor.defineLong(position ? static_cast<int>(*position) : 0);
    } else if (m == "COLUMN_VALUE_LONG") {
        auto position = integerArgument(args.at(1));
        std::string piece = cursor.columnPiece(position ? static_cast<int>(*position) : 0,
                                               integerArgument(args.at(2)).value_or(0),
                                               integerArgument(args.at(3)).value_or(0), context.conversion());
        // VALUE_LENGTH counts decoded characters, not bytes. For example, a piece holding é is 2
        // bytes but reports length 1. An empty piece gives a NULL VALUE and a length of 0.
        const auto length = static_cast<long long>(builtins::decodeUtf8(piece).size());
        args.at(4) = piece.empty() ? Value::null() : Value::text(std::move(piece));
        args.at(5) = Value::integer(length);
    } else if (m == "EXECUTE") {
        return Value::integer(cursor.execute(context));
    } else if (m == "FETCH_ROWS") {
        return Value::integer(cursor.fetchRows());
    } else if (m == "EXECUTE_AND_FETCH") {
        // The row count from EXECUTE is discarded here. Only the fetch result is returned.
        cursor.execute(context);
        // EXACT is read as an integer, so NULL counts as false.
        bool exact = integerArgument(args.at(1)).value_or(0) != 0;
        if (exact) {
            // With EXACT, the call returns 1 once fetchExactlyOne has returned.
            cursor.fetchExactlyOne();
            return Value::integer(1);
        }
        return Value::integer(cursor.fetchRows());
    } else if (m == "BIND_ARRAY") {
        const IndexedTable table = unpackTable(args.at(2));
        const auto low = integerArgument(args.at(3)), high = integerArgument(args.at(4));
        std::vector<Value> elements;
        // Keeps only the elements whose index lies within INDEX1..INDEX2, inclusive, where a NULL
        // bound leaves that side open. For example, indexes 1 to 5 with INDEX1=2 and INDEX2=4 keep
        // elements 2, 3 and 4.
        for (const auto& [index, value] : table.elements)
            if ((!low || index >= *low) && (!high || index <= *high)) elements.push_back(value);
        cursor.bindArray(textArgument(args.at(1)), table.elementType, std::move(elements));
    } else if (m == "DEFINE_ARRAY") {
        const auto position = integerArgument(args.at(1));
        const auto count = integerArgument(args.at(3));
        const auto lowerBound = integerArgument(args.at(4));
        // A NULL count or one below 1 raises ORA-29253 before the cursor is changed.
        if (!count || *count < 1)
            throw oraError(29253, "Invalid count argument passed to procedure dbms_sql.define_array");
        // Only the table's element type is used, not its contents. A NULL LOWER_BOUND becomes 1.
        cursor.defineArray(position ? static_cast<int>(*position) : 0, unpackTable(args.at(2)).elementType, *count,
                           lowerBound.value_or(1));
    } else if (m == "COLUMN_VALUE" && member.params.at(2).indexedTable) {
        auto position = integerArgument(args.at(1));
        IndexedTable table = unpackTable(args.at(2));
        for (auto& [index, value] : cursor.columnValues(position ? static_cast<int>(*position) : 0, table.elementType,
                                                         context.conversion()))
            table.elements[index] = std::move(value);
        args.at(2) = packTable(table);
    } else if (m.rfind("DESCRIBE_COLUMNS", 0) == 0) {
        const auto& columns = cursor.describe(context);
        args.at(1) = Value::integer(static_cast<std::int64_t>(columns.size()));
        // DESCRIBE_COLUMNS maps to version 1. DESCRIBE_COLUMNS2 and DESCRIBE_COLUMNS3 map to their
        // trailing digit, so '3' minus '0' gives 3.
        args.at(2) = describedColumns(columns, m == "DESCRIBE_COLUMNS" ? 1 : m.back() - '0');
    } else if (m == "COLUMN_VALUE") {
        auto position = integerArgument(args.at(1));
        args.at(2) = cursor.columnValue(position ? static_cast<int>(*position) : 0, member.params.at(2).type,
                                        context.conversion());
    } else if (m == "VARIABLE_VALUE") {
        // Reads a bound variable back, converted to the type of the overload that was called.
        args.at(2) = cursor.variableValue(textArgument(args.at(1)), member.params.at(2).type);
    } else {
        throw unimplemented("DBMS_SQL." + m);
    }
    // The procedures return NULL. Results reach the caller through the OUT arguments written
    // above.
    return Value::null();
}

} // namespace engine::plsql
