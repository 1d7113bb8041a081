// DBMS_REPAIR over the storage's damaged blocks. The repair and orphan-key tables are ordinary
// tables of SYS, written with the package's own statements; marks and the skip flag are the
// storage's and no rollback takes them back.
#include "engine/plsql/builtins/DbmsRepair.h"

#include "engine/Binds.h"
#include "engine/OraError.h"
#include "engine/plsql/builtins/BuiltinArguments.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace engine::plsql {

namespace {

// Values the package exposes through constant() and compares its NUMBER arguments against.
constexpr std::int64_t kTableObject = 1;
constexpr std::int64_t kIndexObject = 2;
constexpr std::int64_t kClusterObject = 4;
constexpr std::int64_t kSkipFlag = 1;
constexpr std::int64_t kNoskipFlag = 2;
constexpr std::int64_t kRepairTable = 1;
constexpr std::int64_t kOrphanTable = 2;
constexpr std::int64_t kCreateAction = 1;
constexpr std::int64_t kPurgeAction = 2;
constexpr std::int64_t kDropAction = 3;

// Short aliases for the parameter lists of the member table.
constexpr OraType N = OraType::Number;
constexpr OraType V = OraType::Varchar2;

// Columns of a repair table made by ADMIN_TABLES. CHECK_OBJECT fills the NOT NULL ones plus the
// descriptions.
constexpr const char* kRepairColumns =
    "OBJECT_ID NUMBER NOT NULL, TABLESPACE_ID NUMBER NOT NULL, RELATIVE_FILE_ID NUMBER NOT NULL, "
    "BLOCK_ID NUMBER NOT NULL, CORRUPT_TYPE NUMBER NOT NULL, SCHEMA_NAME VARCHAR2(30) NOT NULL, "
    "OBJECT_NAME VARCHAR2(30) NOT NULL, BASEOBJECT_NAME VARCHAR2(30), PARTITION_NAME VARCHAR2(30), "
    "CORRUPT_DESCRIPTION VARCHAR2(2000), REPAIR_DESCRIPTION VARCHAR2(200), MARKED_CORRUPT VARCHAR2(10) NOT NULL, "
    "CHECK_TIMESTAMP DATE NOT NULL, FIX_TIMESTAMP DATE, REFORMAT_TIMESTAMP DATE";
// Columns of an orphan-key table made by ADMIN_TABLES.
constexpr const char* kOrphanColumns =
    "SCHEMA_NAME VARCHAR2(30) NOT NULL, INDEX_NAME VARCHAR2(30) NOT NULL, IPART_NAME VARCHAR2(30), "
    "INDEX_ID NUMBER NOT NULL, TABLE_NAME VARCHAR2(30) NOT NULL, PART_NAME VARCHAR2(30), TABLE_ID NUMBER NOT NULL, "
    "KEYROWID ROWID NOT NULL, KEY ROWID NOT NULL, DUMP_TIMESTAMP DATE NOT NULL";

// The corruption type the repair table records for a damaged block.
constexpr std::int64_t kCorruptType = 6148;

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Raises ORA-24120 naming both the parameter and the procedure.
[[noreturn]] void invalidParameter(const std::string& parameter, const std::string& member) {
    throw oraError(24120, "invalid " + parameter + " parameter passed to DBMS_REPAIR." + member + " procedure");
}

// A name the package puts into its statements: a plain identifier, upper-cased as SQL would.
std::string identifier(const Value& value, const std::string& parameter, const std::string& member) {
    // Upper-cases first, so "emp" becomes "EMP". The name must start with a letter and go on with
    // letters, digits, '_', '$' or '#', at most 128 characters. NULL and empty text fail with
    // ORA-24120. Names reach statement text only through this check.
    std::string name = upper(textArgument(value));
    const bool plain = !name.empty() && std::isalpha(static_cast<unsigned char>(name[0])) &&
                       std::all_of(name.begin(), name.end(), [](unsigned char c) {
                           return std::isalnum(c) || c == '_' || c == '$' || c == '#';
                       });
    if (!plain || name.size() > 128) invalidParameter(parameter, member);
    return name;
}

std::int64_t integerOr(const Value& value, std::int64_t fallback) {
    auto n = integerArgument(value);
    // A NULL argument takes the fallback.
    return n ? *n : fallback;
}

// Each map entry becomes a bind named by its key. A numeric value is declared NUMBER, anything
// else, NULL included, VARCHAR2. Callers read the result's cursor or rowsProcessed.
ExecResult run(BuiltinContext& context, const std::string& text, std::map<std::string, Value> values = {}) {
    BindSet binds;
    for (const auto& [name, value] : values) {
        auto& bind = binds.declare(name, value.isNumeric() ? OraType::Number : OraType::Varchar2);
        bind.value = value;
    }
    return context.executeText(text, binds);
}

// The object's number, by owner, name and DBMS_REPAIR's object type.
std::int64_t objectId(BuiltinContext& context, const std::string& owner, const std::string& name, std::int64_t type,
                      const std::string& member) {
    // A cluster is refused as unimplemented before the type check; any other unknown type raises
    // ORA-24120.
    if (type == kClusterObject) throw unimplemented("DBMS_REPAIR." + member + " of a cluster");
    if (type != kTableObject && type != kIndexObject) invalidParameter("OBJECT_TYPE", member);
    ExecResult found = run(context,
                           "SELECT object_id FROM all_objects WHERE owner = :owner AND object_name = :name AND object_type = :type",
                           {{"OWNER", Value::text(owner)}, {"NAME", Value::text(name)},
                            {"TYPE", Value::text(type == kTableObject ? "TABLE" : "INDEX")}});
    std::vector<Value> row;
    // No matching object in ALL_OBJECTS raises ORA-00942.
    if (!found.cursor || !found.cursor->fetch(row)) throw oraError(942);
    return row[0].asInteger();
}

// The repair table must be there before anything is checked or fixed.
std::string repairTable(BuiltinContext& context, const Value& name, const std::string& member) {
    // The repair table is always looked for in SYS. The WHERE 1 = 0 probe reads no rows, but its
    // statement fails if the table cannot be read, and that error is what the caller gets.
    const std::string table = "SYS." + identifier(name, "REPAIR_TABLE_NAME", member);
    run(context, "SELECT 1 FROM " + table + " WHERE 1 = 0");
    return table;
}

// Only tables have blocks that can be damaged here; an index is always sound.
std::vector<catalog::BlockState> blocksOf(BuiltinContext& context, std::int64_t id, std::int64_t type) {
    return type == kTableObject ? context.damagedBlocks(id) : std::vector<catalog::BlockState>();
}

// Arguments are name, type, action and tablespace, checked in that order. A NULL name takes the
// type's default. A given name must carry the type's prefix: "MY_REPAIR" with REPAIR_TABLE raises
// ORA-24129. A tablespace is allowed only with CREATE_ACTION.
void adminTables(std::vector<Value>& args, BuiltinContext& context) {
    const std::int64_t type = integerOr(args[1], 0);
    if (type != kRepairTable && type != kOrphanTable) invalidParameter("TABLE_TYPE", "ADMIN_TABLES");
    const std::string prefix = type == kRepairTable ? "REPAIR_" : "ORPHAN_";
    std::string table = args[0].isNull() ? (type == kRepairTable ? "REPAIR_TABLE" : "ORPHAN_KEY_TABLE")
                                         : identifier(args[0], "TABLE_NAME", "ADMIN_TABLES");
    if (table.rfind(prefix, 0) != 0)
        throw oraError(24129, "table name " + table + " does not start with " + prefix + " prefix");
    const std::int64_t action = integerOr(args[2], 0);
    if (action != kCreateAction && action != kPurgeAction && action != kDropAction)
        throw oraError(24124, "invalid ACTION parameter passed to DBMS_REPAIR.ADMIN_TABLES procedure");
    if (action != kCreateAction && !args[3].isNull())
        throw oraError(24127, "TABLESPACE parameter specified with an ACTION other than CREATE_ACTION");
    const std::string qualified = "SYS." + table;
    if (action == kCreateAction) {
        // The column list is chosen by table type, and an optional TABLESPACE clause is appended.
        std::string text = "CREATE TABLE " + qualified + " (" + (type == kRepairTable ? kRepairColumns : kOrphanColumns) + ")";
        if (!args[3].isNull()) text += " TABLESPACE " + identifier(args[3], "TABLESPACE", "ADMIN_TABLES");
        run(context, text);
    } else if (action == kDropAction) {
        // Dropping a missing table fails with the error of the DROP statement itself.
        run(context, "DROP TABLE " + qualified);
    } else {
        // Purging forgets the rows of objects that no longer exist.
        run(context, "DELETE FROM " + qualified + " WHERE " + (type == kRepairTable ? "OBJECT_ID" : "TABLE_ID") +
                         " NOT IN (SELECT object_id FROM all_objects)");
    }
}

// Arguments by position: owner 0, name 1, object type 3 (TABLE by default), repair table 4. The
// object is found before the repair table is probed, so a missing object reports ORA-00942 first.
// The count is every damaged block seen, whether already recorded or newly inserted; an index
// always gives 0.
std::int64_t checkObject(std::vector<Value>& args, BuiltinContext& context) {
    const std::string owner = identifier(args[0], "SCHEMA_NAME", "CHECK_OBJECT");
    const std::string name = identifier(args[1], "OBJECT_NAME", "CHECK_OBJECT");
    const std::int64_t type = integerOr(args[3], kTableObject);
    const std::int64_t id = objectId(context, owner, name, type, "CHECK_OBJECT");
    const std::string repair = repairTable(context, args[4], "CHECK_OBJECT");
    std::int64_t found = 0;
    for (const auto& state : blocksOf(context, id, type)) {
        ++found;
        // A block already recorded is checked again, not recorded twice.
        ExecResult again = run(context, "UPDATE " + repair + " SET check_timestamp = SYSDATE, marked_corrupt = :marked "
                                                         "WHERE object_id = :id AND block_id = :block",
                               {{"ID", Value::integer(id)}, {"BLOCK", Value::integer(state.block.block)},
                                {"MARKED", Value::text(state.marked ? "TRUE" : "FALSE")}});
        // The UPDATE refreshed an existing row, so no second row is inserted. MARKED_CORRUPT
        // follows the storage's mark in both cases.
        if (again.rowsProcessed > 0) continue;
        // Tablespace 0 and relative file 1 are written as fixed values; only the block number
        // comes from the storage.
        run(context,
            "INSERT INTO " + repair +
                " (object_id, tablespace_id, relative_file_id, block_id, corrupt_type, schema_name, object_name, "
                "corrupt_description, repair_description, marked_corrupt, check_timestamp) "
                "VALUES (:id, 0, 1, :block, :kind, :owner, :name, NULL, :repair, :marked, SYSDATE)",
            {{"ID", Value::integer(id)}, {"BLOCK", Value::integer(state.block.block)},
             {"KIND", Value::integer(kCorruptType)}, {"OWNER", Value::text(owner)}, {"NAME", Value::text(name)},
             {"REPAIR", Value::text("mark block software corrupt")},
             {"MARKED", Value::text(state.marked ? "TRUE" : "FALSE")}});
    }
    return found;
}

// Same argument positions as CHECK_OBJECT. The block list is read in full before any row is
// updated, so no UPDATE of the repair table runs while its cursor is still being fetched.
std::int64_t fixCorruptBlocks(std::vector<Value>& args, BuiltinContext& context) {
    const std::string owner = identifier(args[0], "SCHEMA_NAME", "FIX_CORRUPT_BLOCKS");
    const std::string name = identifier(args[1], "OBJECT_NAME", "FIX_CORRUPT_BLOCKS");
    const std::int64_t type = integerOr(args[3], kTableObject);
    const std::int64_t id = objectId(context, owner, name, type, "FIX_CORRUPT_BLOCKS");
    const std::string repair = repairTable(context, args[4], "FIX_CORRUPT_BLOCKS");
    // Only blocks CHECK_OBJECT recorded, and not marked yet, are marked.
    ExecResult recorded = run(context, "SELECT block_id FROM " + repair + " WHERE object_id = :id AND marked_corrupt = 'FALSE'",
                              {{"ID", Value::integer(id)}});
    std::vector<std::int64_t> blocks;
    std::vector<Value> row;
    while (recorded.cursor && recorded.cursor->fetch(row)) blocks.push_back(row[0].asInteger());
    std::int64_t fixed = 0;
    for (std::int64_t block : blocks) {
        // Only blocks the storage reports newly marked are counted, but every listed row is set
        // TRUE. With three rows listed and two marked by the storage, FIX_COUNT is 2 and all three
        // rows read TRUE.
        if (context.markBlockCorrupt(id, block)) ++fixed;
        run(context, "UPDATE " + repair + " SET marked_corrupt = 'TRUE', fix_timestamp = SYSDATE "
                                          "WHERE object_id = :id AND block_id = :block",
            {{"ID", Value::integer(id)}, {"BLOCK", Value::integer(block)}});
    }
    return fixed;
}

} // namespace

// OBJECT_TYPE defaults to TABLE_OBJECT and REPAIR_TABLE_NAME to REPAIR_TABLE. An argument's
// position in these lists is the index that call and its helpers read.
DbmsRepair::DbmsRepair() {
    const Value table = Value::integer(kTableObject);
    const Value repairTable = Value::text("REPAIR_TABLE");
    members_ = {
        {"ADMIN_TABLES",
         {inParam("TABLE_NAME", V), inParam("TABLE_TYPE", N), inParam("ACTION", N), inParam("TABLESPACE", V, Value())},
         std::nullopt},
        {"CHECK_OBJECT",
         {inParam("SCHEMA_NAME", V), inParam("OBJECT_NAME", V), inParam("PARTITION_NAME", V, Value()),
          inParam("OBJECT_TYPE", N, table), inParam("REPAIR_TABLE_NAME", V, repairTable), inParam("FLAGS", N, Value()),
          inParam("RELATIVE_FNO", N, Value()), inParam("BLOCK_START", N, Value()), inParam("BLOCK_END", N, Value()),
          outParam("CORRUPT_COUNT", N)},
         std::nullopt},
        {"FIX_CORRUPT_BLOCKS",
         {inParam("SCHEMA_NAME", V), inParam("OBJECT_NAME", V), inParam("PARTITION_NAME", V, Value()),
          inParam("OBJECT_TYPE", N, table), inParam("REPAIR_TABLE_NAME", V, repairTable), inParam("FLAGS", N, Value()),
          outParam("FIX_COUNT", N)},
         std::nullopt},
        {"SKIP_CORRUPT_BLOCKS",
         {inParam("SCHEMA_NAME", V), inParam("OBJECT_NAME", V), inParam("OBJECT_TYPE", N, table),
          inParam("FLAGS", N, Value::integer(kSkipFlag))},
         std::nullopt},
        {"REBUILD_FREELISTS",
         {inParam("SCHEMA_NAME", V), inParam("OBJECT_NAME", V), inParam("PARTITION_NAME", V, Value()),
          inParam("OBJECT_TYPE", N, table)},
         std::nullopt},
        {"DUMP_ORPHAN_KEYS",
         {inParam("SCHEMA_NAME", V), inParam("OBJECT_NAME", V), inParam("PARTITION_NAME", V, Value()),
          inParam("OBJECT_TYPE", N, Value::integer(kIndexObject)), inParam("REPAIR_TABLE_NAME", V, repairTable),
          inParam("ORPHAN_TABLE_NAME", V, Value::text("ORPHAN_KEY_TABLE")), inParam("FLAGS", N, Value()),
          outParam("KEY_COUNT", N)},
         std::nullopt},
    };
}

std::optional<Value> DbmsRepair::constant(const std::string& name) const {
    static const std::map<std::string, std::int64_t> constants = {
        {"TABLE_OBJECT", kTableObject}, {"INDEX_OBJECT", kIndexObject}, {"CLUSTER_OBJECT", kClusterObject},
        {"SKIP_FLAG", kSkipFlag},       {"NOSKIP_FLAG", kNoskipFlag},   {"REPAIR_TABLE", kRepairTable},
        {"ORPHAN_TABLE", kOrphanTable}, {"CREATE_ACTION", kCreateAction}, {"PURGE_ACTION", kPurgeAction},
        {"DROP_ACTION", kDropAction}};
    // Names are matched exactly; an unknown name gives no constant.
    auto it = constants.find(name);
    if (it == constants.end()) return std::nullopt;
    return Value::integer(it->second);
}

Value DbmsRepair::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) {
    const std::string& m = member.name;
    if (m == "ADMIN_TABLES") {
        adminTables(args, context);
    } else if (m == "CHECK_OBJECT") {
        // CORRUPT_COUNT is CHECK_OBJECT's tenth parameter, and FIX_COUNT below is
        // FIX_CORRUPT_BLOCKS's seventh; call writes these OUT values into args.
        args[9] = Value::integer(checkObject(args, context));
    } else if (m == "FIX_CORRUPT_BLOCKS") {
        args[6] = Value::integer(fixCorruptBlocks(args, context));
    } else if (m == "SKIP_CORRUPT_BLOCKS") {
        // FLAGS is checked before the object is looked up. For an index the object must exist, but
        // nothing is set. The storage keeps the table's skip setting, and no rollback undoes it.
        const std::string owner = identifier(args[0], "SCHEMA_NAME", m);
        const std::string name = identifier(args[1], "OBJECT_NAME", m);
        const std::int64_t type = integerOr(args[2], kTableObject);
        const std::int64_t flags = integerOr(args[3], kSkipFlag);
        if (flags != kSkipFlag && flags != kNoskipFlag) invalidParameter("FLAGS", m);
        const std::int64_t id = objectId(context, owner, name, type, m);
        if (type == kTableObject) context.setSkipCorruptBlocks(id, flags == kSkipFlag);
    } else if (m == "REBUILD_FREELISTS") {
        // Storage here keeps no free lists: there is nothing to rebuild, only the object to find.
        objectId(context, identifier(args[0], "SCHEMA_NAME", m), identifier(args[1], "OBJECT_NAME", m),
                 integerOr(args[3], kTableObject), m);
    } else {
        throw unimplemented("DBMS_REPAIR." + m);
    }
    return Value::null();
}

} // namespace engine::plsql
