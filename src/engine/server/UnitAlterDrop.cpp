// ALTER PROCEDURE/FUNCTION/PACKAGE/TRIGGER ... COMPILE, ALTER TRIGGER ENABLE/DISABLE and
// DROP of stored units. A compilation with errors leaves the unit INVALID without an
// exception, as Oracle's "altered with compilation errors".
#include "engine/server/UnitDdl.h"

#include "engine/OraError.h"
#include "engine/catalog/DdlCatalog.h"
#include "engine/catalog/TypeRows.h"
#include "engine/plsql/ConditionalCompilation.h"
#include "engine/server/SessionEnvironment.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/SessionState.h"

namespace engine::plsql {

namespace {

[[noreturn]] void noSuchObject(const std::string& owner, const std::string& name, bool trigger, int offset) {
    if (trigger) throw oraError(4080, "trigger '" + name + "' does not exist", offset);
    throw oraError(4043, owner + "." + name, offset);
}

} // namespace

void UnitDdl::compileStored(const UnitRow& row, const std::optional<std::string>& ccflags) {
    env_.locked([&] {
        sqlite3* conn = env_.db().connection();
        UnitCatalog catalog(conn);
        std::string source = catalog.source(row.id);
        auto compilation = env_.compileSource(row.owner, row.type, source, row.id, ccflags);
        std::set<std::int64_t> extra;
        if (row.type == catalog::ObjectType::Trigger) {
            if (auto table = catalog.triggerBaseObject(row.id)) extra.insert(*table);
        }
        env_.recordOutcome(row, compilation, extra);
        catalog.touch(row.id, env_.db().now(), false);
    });
}

void UnitDdl::alter() {
    bool trigger = false;
    bool package = false;
    catalog::ObjectType type = catalog::ObjectType::Procedure;
    if (accept("PROCEDURE")) type = catalog::ObjectType::Procedure;
    else if (accept("FUNCTION")) type = catalog::ObjectType::Function;
    else if (accept("PACKAGE")) {
        type = catalog::ObjectType::Package;
        package = true;
    } else if (accept("TRIGGER")) {
        type = catalog::ObjectType::Trigger;
        trigger = true;
    } else if (accept("TYPE")) {
        return alterType();
    } else {
        throw oraError(940, "invalid ALTER command", peek().offset);
    }
    Name n = qualifiedName();
    std::string owner = changeableSchema(n, trigger ? "ALTER ANY TRIGGER" : "ALTER ANY PROCEDURE");
    std::optional<UnitRow> row;
    env_.locked([&] { row = UnitCatalog(env_.db().connection()).find(owner, n.name, type); });
    if (!row) noSuchObject(owner, n.name, trigger, n.offset);

    if (trigger && (peek().isWord("ENABLE") || peek().isWord("DISABLE"))) {
        bool enable = next().isWord("ENABLE");
        expectEnd();
        env_.locked([&] {
            UnitCatalog catalog(env_.db().connection());
            catalog.setTriggerEnabled(row->id, enable);
            catalog.touch(row->id, env_.db().now(), false);
        });
        return;
    }
    if (trigger && peek().isWord("RENAME")) throw unimplemented("ALTER TRIGGER ... RENAME", peek().offset);
    // editions are not kept: every unit is as it would be in a schema not enabled for them
    if (accept("EDITIONABLE") || accept("NONEDITIONABLE")) return expectEnd();
    if (!accept("COMPILE")) throw oraError(922, "missing or invalid option", peek().offset);
    bool header = true, body = package;
    if (package) {
        if (accept("BODY")) header = false;
        else if (accept("SPECIFICATION")) body = false;
        else accept("PACKAGE");
    }
    accept("DEBUG");
    // Compiler settings (name = value); of them only PLSQL_CCFLAGS changes what is compiled.
    // Without them a unit compiles with the session's settings, with REUSE SETTINGS with its own.
    std::optional<std::string> explicitFlags;
    while (peek().is(sql::TokenKind::Identifier) && !peek().isWord("REUSE")) {
        const sql::Token& setting = next();
        if (!peek().isOperator("=")) throw oraError(922, "missing or invalid option", peek().offset);
        next();
        const sql::Token& value = next();
        if (setting.isWord("PLSQL_CCFLAGS")) {
            if (!value.is(sql::TokenKind::String) || !parseCcflags(value.text))
                throw oraError(2097, "parameter cannot be modified because specified value is invalid", value.offset);
            explicitFlags = value.text;
        }
    }
    const bool reuse = accept("REUSE");
    if (reuse) expect("SETTINGS");
    const std::optional<std::string> ccflags = explicitFlags  ? explicitFlags
                                               : reuse        ? std::nullopt
                                                              : std::optional<std::string>(env_.sessionCcflags());
    expectEnd();
    if (header) compileStored(*row, ccflags);
    if (body) {
        std::optional<UnitRow> bodyRow;
        env_.locked([&] { bodyRow = UnitCatalog(env_.db().connection()).find(owner, n.name, catalog::ObjectType::PackageBody); });
        if (bodyRow) compileStored(*bodyRow, ccflags);
        else if (!header) throw oraError(4043, owner + "." + n.name, n.offset);
    }
}

void UnitDdl::drop() {
    catalog::ObjectType type;
    bool trigger = false;
    if (accept("PROCEDURE")) type = catalog::ObjectType::Procedure;
    else if (accept("FUNCTION")) type = catalog::ObjectType::Function;
    else if (accept("PACKAGE")) type = accept("BODY") ? catalog::ObjectType::PackageBody : catalog::ObjectType::Package;
    else if (accept("TRIGGER")) {
        type = catalog::ObjectType::Trigger;
        trigger = true;
    } else if (accept("TYPE")) {
        type = accept("BODY") ? catalog::ObjectType::TypeBody : catalog::ObjectType::Type;
    } else {
        throw oraError(950, "invalid DROP option", peek().offset);
    }
    Name n = qualifiedName();
    const bool isType = type == catalog::ObjectType::Type;
    // DROP TYPE ... FORCE drops a type that others still use; VALIDATE only one no one uses.
    const bool force = isType && accept("FORCE");
    if (isType && !force) accept("VALIDATE");
    expectEnd();
    std::string owner = changeableSchema(n, trigger ? "DROP ANY TRIGGER" : isType ? "DROP ANY TYPE" : "DROP ANY PROCEDURE");
    env_.locked([&] {
        UnitCatalog catalog(env_.db().connection());
        auto row = catalog.find(owner, n.name, type);
        if (!row) noSuchObject(owner, n.name, trigger, n.offset);
        if (isType && !force && catalog::hasTypeDependents(env_.db().connection(), row->id))
            throw oraError(2303, "cannot drop or replace a type with type or table dependents", n.offset);
        // Dropping a package takes its body with it.
        if (type == catalog::ObjectType::Package)
            if (auto body = catalog.find(owner, n.name, catalog::ObjectType::PackageBody)) catalog.drop(body->id);
        if (type == catalog::ObjectType::Type)
            if (auto body = catalog.find(owner, n.name, catalog::ObjectType::TypeBody)) catalog.drop(body->id);
        catalog.drop(row->id);
        env_.unitDropped(row->id);
    });
}

} // namespace engine::plsql
