// Row ids, sequences (not transactional, as in Oracle) and the bridge to stored functions.
#include "engine/server/ServerFunctions.h"

#include "engine/OraError.h"
#include "engine/builtins/CollectionValue.h"
#include "engine/builtins/ObjectValue.h"
#include "engine/catalog/BlockDamage.h"
#include "engine/catalog/DdlCatalog.h"
#include "engine/catalog/SequenceRows.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/RowId.h"
#include "engine/server/SessionState.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <cmath>

namespace engine::server {

namespace {

DatabaseState& stateOf(sqlite3_context* ctx) { return *static_cast<DatabaseState*>(sqlite3_user_data(ctx)); }

void fail(sqlite3_context* ctx, const OraError& error) { sqlite3_result_error(ctx, error.message().c_str(), -1); }

void rowidFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    char text[kRowIdLength];
    encodeRowId(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), text);
    sqlite3_result_text(ctx, text, static_cast<int>(kRowIdLength), SQLITE_TRANSIENT);
}

void rowidNumFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    auto decoded = decodeRowId(std::string_view(text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(argv[0]))));
    if (!decoded) return fail(ctx, oraError(1410, "invalid ROWID"));
    sqlite3_result_int64(ctx, decoded->rowid);
}

std::string sequenceName(sqlite3* db, std::int64_t objectId) {
    auto object = catalog::DdlCatalog(db).objectById(objectId);
    return object ? object->owner + "." + object->name : std::to_string(objectId);
}

void nextvalFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto& state = stateOf(ctx);
    sqlite3* db = state.connection();
    std::int64_t objectId = sqlite3_value_int64(argv[0]);
    try {
        auto numbers = catalog::sequenceNumbers(db, objectId);
        if (!numbers) return fail(ctx, oraError(2289));
        Value current = numbers->lastNumber;
        std::int64_t increment = numbers->increment;
        Value value = current;
        bool overflow = increment > 0 ? (!numbers->maxValue.isNull() && current.asReal() > numbers->maxValue.asReal())
                                      : (!numbers->minValue.isNull() && current.asReal() < numbers->minValue.asReal());
        if (overflow) {
            if (!numbers->cycle) {
                std::string name = sequenceName(db, objectId);
                return fail(ctx, oraError(8004, "sequence " + name + (increment > 0 ? ".NEXTVAL exceeds MAXVALUE"
                                                                                     : ".NEXTVAL goes below MINVALUE") +
                                                    " and cannot be instantiated"));
            }
            value = increment > 0 ? numbers->minValue : numbers->maxValue;
        }
        Value next = value.isInteger() ? Value::integer(value.asInteger() + increment)
                                       : Value::real(value.asReal() + static_cast<double>(increment));
        catalog::setSequenceLastNumber(db, objectId, next);
        if (auto* s = state.current()) s->currval[objectId] = value;
        sqlite::setResult(ctx, value);
    } catch (const OraError& e) {
        fail(ctx, e);
    }
}

void currvalFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto& state = stateOf(ctx);
    std::int64_t objectId = sqlite3_value_int64(argv[0]);
    auto* s = state.current();
    if (s) {
        auto it = s->currval.find(objectId);
        if (it != s->currval.end()) return sqlite::setResult(ctx, it->second);
    }
    try {
        fail(ctx, oraError(8002, sequenceName(state.connection(), objectId)));
    } catch (const OraError& e) {
        fail(ctx, e);
    }
}

void callFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto& state = stateOf(ctx);
    auto* engine = state.plsql();
    auto* s = state.current();
    if (!engine || !s) return fail(ctx, unimplemented("PL/SQL"));
    std::string name = argc > 0 && sqlite3_value_type(argv[0]) == SQLITE_TEXT
                           ? reinterpret_cast<const char*>(sqlite3_value_text(argv[0]))
                           : std::string();
    std::vector<Value> args;
    for (int i = 1; i < argc; ++i) args.push_back(sqlite::valueOf(argv[i]));
    try {
        sqlite::setResult(ctx, engine->callFunction(name, args, *s));
    } catch (const OraError& e) {
        fail(ctx, e);
    }
}

// A scan reached a row of a damaged block (the guard the compiler puts before a damaged table's
// reads calls this only there): 0 passes over the row, else the read fails.
void damagedRowFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    try {
        catalog::skipDamagedRow(stateOf(ctx).connection(), sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]));
        sqlite3_result_int(ctx, 0);
    } catch (const OraError& e) {
        fail(ctx, e);
    }
}

// ORA_NEW_ROWID(OBJ#): the row id of a row being inserted, never one another session's
// uncommitted delete still holds.
void newRowidFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    try {
        sqlite3_result_int64(ctx, stateOf(ctx).newRowid(sqlite3_value_int64(argv[0])));
    } catch (const OraError& e) {
        fail(ctx, e);
    }
}

// ORA_KEY_VALUE(value, 'I' or 'U', column): the value an integer key that is the table's
// rowid takes. SQLite would number a NULL key itself and refuse a fraction; Oracle refuses the
// NULL and rounds the fraction to the column's scale of 0.
void keyValueFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    int type = sqlite3_value_type(v);
    if (type == SQLITE_TEXT || type == SQLITE_BLOB) type = sqlite3_value_numeric_type(v);
    const auto* column = reinterpret_cast<const char*>(sqlite3_value_text(argv[2]));
    switch (type) {
    case SQLITE_NULL: {
        const bool update = sqlite3_value_text(argv[1]) && sqlite3_value_text(argv[1])[0] == 'U';
        return fail(ctx, oraError(update ? 1407 : 1400, column ? column : ""));
    }
    case SQLITE_INTEGER: return sqlite3_result_int64(ctx, sqlite3_value_int64(v));
    case SQLITE_FLOAT: {
        const double rounded = std::round(sqlite3_value_double(v));   // halves away from zero
        if (!(std::fabs(rounded) < 9.2e18)) return fail(ctx, oraError(1438));
        return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(rounded));
    }
    default: return fail(ctx, oraError(1722));
    }
}

// ORA_COLLECTION(e1, e2, ...): a collection type's constructor in SQL, one element per argument.
void collectionFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    builtins::CollectionRows rows;
    // an object element is one row of its attributes, as TABLE() reads it
    for (int i = 0; i < argc; ++i) {
        Value element = sqlite::valueOf(argv[i]);
        rows.push_back(builtins::isObjectValue(element) ? builtins::decodeObject(element) : std::vector<Value>{element});
    }
    sqlite::setResult(ctx, builtins::encodeCollection(rows));
}

// ORA_COLLECT(v1, v2, ...): the rows of a group as one collection (COLLECT, CAST(MULTISET(...))).
void collectStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto** rows = static_cast<builtins::CollectionRows**>(sqlite3_aggregate_context(ctx, sizeof(builtins::CollectionRows*)));
    if (!rows) return sqlite3_result_error_nomem(ctx);
    if (!*rows) *rows = new builtins::CollectionRows();
    std::vector<Value> row;
    for (int i = 0; i < argc; ++i) row.push_back(sqlite::valueOf(argv[i]));
    // an object element is one row of its attributes, as TABLE() reads it
    if (row.size() == 1 && builtins::isObjectValue(row[0])) row = builtins::decodeObject(row[0]);
    (*rows)->push_back(std::move(row));
}

void collectFinal(sqlite3_context* ctx) {
    auto** rows = static_cast<builtins::CollectionRows**>(sqlite3_aggregate_context(ctx, 0));
    if (!rows || !*rows) return sqlite::setResult(ctx, builtins::encodeCollection({}));
    sqlite::setResult(ctx, builtins::encodeCollection(**rows));
    delete *rows;
    *rows = nullptr;
}

// ORA_CARDINALITY(collection): how many elements; NULL for a NULL collection.
void cardinalityFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    try {
        Value v = sqlite::valueOf(argv[0]);
        if (v.isNull()) return sqlite3_result_null(ctx);
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(builtins::decodeCollection(v).size()));
    } catch (const OraError& e) {
        fail(ctx, e);
    }
}

} // namespace

void registerServerFunctions(sqlite3* db, DatabaseState& state) {
    constexpr int flags = SQLITE_UTF8;
    constexpr int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "ORA_ROWID", 2, pure, &state, rowidFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ORA_ROWID_NUM", 1, pure, &state, rowidNumFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ORA_NEXTVAL", 1, flags, &state, nextvalFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ORA_CURRVAL", 1, flags, &state, currvalFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ORA_CALL", -1, flags, &state, callFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ORA_DAMAGED_ROW", 2, flags, &state, damagedRowFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ORA_NEW_ROWID", 1, flags, &state, newRowidFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ORA_KEY_VALUE", 3, pure, &state, keyValueFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ORA_COLLECTION", -1, pure, nullptr, collectionFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ORA_COLLECT", -1, flags, nullptr, nullptr, collectStep, collectFinal, nullptr);
    sqlite3_create_function_v2(db, "ORA_CARDINALITY", 1, pure, nullptr, cardinalityFunction, nullptr, nullptr, nullptr);
    builtins::registerCollectionRows(db);
    builtins::registerObjectFunctions(db);
}

} // namespace engine::server
