// Stored units: compiled from SOURCE$ at first use and shared by all sessions while
// they are current, recompiled when the dictionary marks them INVALID, and package state
// created at first use and discarded (ORA-04068) when its package is replaced.
#include "engine/server/SessionEnvironment.h"
#include "engine/server/UnitArguments.h"
#include "engine/server/CompiledUnits.h"

#include "engine/OraError.h"
#include "engine/plsql/Checker.h"
#include "engine/plsql/Interpreter.h"
#include "engine/plsql/PlParser.h"
#include "engine/server/PlSqlEngineImpl.h"
#include "engine/plsql/SourcePosition.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/SessionState.h"
#include "engine/server/TypeShapes.h"
#include "engine/sql/Lexer.h"

namespace engine::plsql {

namespace {

// The word CREATE put back in front of a stored source, so that the CREATE parser reads it.
constexpr const char* kCreatePrefix = "CREATE ";
constexpr int kCreatePrefixLength = 7;

std::string typeKey(const std::string& owner, const std::string& name, catalog::ObjectType type) {
    return owner + "." + name + "#" + std::to_string(static_cast<int>(type)) + "#";
}

std::pair<std::string, std::string> splitQualified(const std::string& qualified) {
    auto dot = qualified.find('.');
    if (dot == std::string::npos) return {std::string(), qualified};
    return {qualified.substr(0, dot), qualified.substr(dot + 1)};
}

} // namespace

SessionEnvironment::Compilation SessionEnvironment::compileSource(const std::string& owner, catalog::ObjectType type,
                                                                  const std::string& source, std::int64_t objectId) {
    Compilation result;
    std::string text = kCreatePrefix + source;
    auto place = [&](const PlCompileError& e) {
        UnitError error;
        error.text = e.text();
        error.messageNumber = e.messageNumber();
        if (e.offset() < 0) {
            // A place in another text (the package header), or line 0 for the unit as a whole.
            error.line = e.line();
            error.column = e.line() == 1 ? e.column() - kCreatePrefixLength : e.column();
            result.errors.push_back(error);
            return;
        }
        int offset = std::max(e.offset(), kCreatePrefixLength);
        lineColumnOf(text, offset, error.line, error.column);
        if (error.line == 1) error.column -= kCreatePrefixLength;
        if (result.parsedOk && result.parsed.kind == UnitKind::Trigger) {
            // A trigger's lines count from its body's DECLARE or BEGIN.
            int bodyLine = 1, bodyColumn = 1;
            lineColumnOf(text, result.parsed.bodyOffset, bodyLine, bodyColumn);
            if (bodyLine == 1) bodyColumn -= kCreatePrefixLength;
            if (error.line == bodyLine) error.column -= bodyColumn - 1;
            error.line -= bodyLine - 1;
            if (error.line < 1) error.line = 1;
            if (error.column < 1) error.column = 1;
        }
        result.errors.push_back(error);
    };
    const BindSet* savedBinds = blockBinds_;
    blockBinds_ = nullptr;
    try {
        result.parsed = PlParser(text).parseCreate();
        result.parsed.owner = owner;
        result.parsedOk = true;
        const Unit& unit = result.parsed;
        std::shared_ptr<const CompiledUnit> header;
        if (type == catalog::ObjectType::PackageBody) {
            header = loadUnit(owner, unit.name, catalog::ObjectType::Package);
            if (!header) {
                int at = kCreatePrefixLength;
                for (const auto& t : sql::Lexer::tokenize(text))
                    if ((t.is(sql::TokenKind::Identifier) || t.is(sql::TokenKind::QuotedIdentifier)) && t.text == unit.name) {
                        at = t.offset;
                        break;
                    }
                throw PlCompileError(plsText(201, "identifier '" + unit.name + "' must be declared"), at, 1, 1, 201);
            }
        }
        auto definer = runAs(owner);
        result.unit = Checker(*this).check(unit, owner, text, header, objectId);
    } catch (const PlCompileErrors& all) {
        result.unit.reset();
        for (const auto& e : all.all()) place(e);
    } catch (const PlCompileError& e) {
        result.unit.reset();
        place(e);
    } catch (...) {
        blockBinds_ = savedBinds;
        throw;
    }
    blockBinds_ = savedBinds;
    return result;
}

void SessionEnvironment::recordOutcome(const UnitRow& row, const Compilation& compilation,
                                       std::set<std::int64_t> extra) {
    if (compilation.unit && compilation.unit->header) extra.insert(compilation.unit->header->objectId);
    if (row.type == catalog::ObjectType::PackageBody && !compilation.unit) {
        if (auto header = UnitCatalog(db().connection()).find(row.owner, row.name, catalog::ObjectType::Package))
            extra.insert(header->id);
    }
    catalog::UnitOutcome outcome;
    outcome.errors = compilation.errors;
    outcome.uses = std::move(extra);
    if (compilation.unit) {
        outcome.compiled = true;
        outcome.uses.insert(compilation.unit->dependencies.begin(), compilation.unit->dependencies.end());
        outcome.arguments = argumentRows(*compilation.unit);
    }
    UnitCatalog(db().connection()).storeOutcome(row.id, outcome);
    if (row.type == catalog::ObjectType::Type) storeTypeShape(db().connection(), row.id, compilation.unit.get());
    engine_.unitChanged(row.id);
}

std::shared_ptr<const CompiledUnit> SessionEnvironment::loadUnit(const std::string& owner, const std::string& name,
                                                                 catalog::ObjectType type) {
    std::string key = typeKey(owner, name, type);
    std::int64_t generation = db().schemaGeneration();
    CompiledUnits& units = engine_.compiledUnits();
    if (auto unit = units.atGeneration(key, generation)) return unit;
    std::optional<UnitRow> row;
    std::string source;
    locked([&] {
        UnitCatalog catalog(db().connection());
        row = catalog.find(owner, name, type);
        if (row) source = catalog.source(row->id);
    });
    if (!row) {
        units.forget(key);
        return nullptr;
    }
    if (row->status == kStatusValid)
        if (auto unit = units.confirm(key, row->id, engine_.unitVersion(row->id), generation)) return unit;
    // A unit reached again while it compiles (mutual recursion) is not known yet.
    if (state_.loading.count(key)) return nullptr;
    state_.loading.insert(key);
    Compilation compilation;
    try {
        compilation = compileSource(owner, type, source, row->id);
    } catch (...) {
        state_.loading.erase(key);
        throw;
    }
    state_.loading.erase(key);
    bool valid = compilation.unit != nullptr;
    // Using an INVALID unit compiles it again; the dictionary learns the outcome.
    if (valid != (row->status == kStatusValid)) locked([&] { recordOutcome(*row, compilation); });
    if (!valid) {
        units.forget(key);
        throw PlCompileError(plsText(905, "object " + owner + "." + name + " is invalid"), -1, 0, 0, 905);
    }
    return units.keep(key, row->id, engine_.unitVersion(row->id), generation, compilation.unit);
}

void SessionEnvironment::unitDropped(std::int64_t objectId) { engine_.unitChanged(objectId); }

std::shared_ptr<const CompiledUnit> SessionEnvironment::subprogramUnit(const std::string& qualifiedName) {
    auto [owner, name] = splitQualified(qualifiedName);
    for (auto type : {catalog::ObjectType::Procedure, catalog::ObjectType::Function}) {
        try {
            if (auto unit = loadUnit(owner, name, type)) return unit;
        } catch (const PlCompileError&) {
            throw OraError(4063, "ORA-04063: " + std::string(type == catalog::ObjectType::Procedure ? "procedure" : "function") +
                                     " \"" + qualifiedName + "\" has errors");
        }
    }
    throw OraError(6508, "ORA-06508: PL/SQL: could not find program unit being called: \"" + qualifiedName + "\"");
}

PackageInstance& SessionEnvironment::package(const std::string& qualifiedName, Interpreter& interpreter) {
    const std::int64_t generation = db().schemaGeneration();
    // Units change only by DDL, which moves the generation on: until then the instance is current.
    if (auto known = state_.packages.find(qualifiedName); known != state_.packages.end()) {
        const PackageInstance& instance = known->second;
        if (instance.running > 0 || (instance.initialised && instance.generation == generation)) return known->second;
    }
    auto [owner, name] = splitQualified(qualifiedName);
    std::shared_ptr<const CompiledUnit> header, body;
    try {
        header = loadUnit(owner, name, catalog::ObjectType::Package);
    } catch (const PlCompileError&) {
        throw OraError(4063, "ORA-04063: package \"" + qualifiedName + "\" has errors");
    }
    if (!header) throw OraError(6508, "ORA-06508: PL/SQL: could not find program unit being called: \"" + qualifiedName + "\"");
    try {
        body = loadUnit(owner, name, catalog::ObjectType::PackageBody);
    } catch (const PlCompileError&) {
        throw OraError(4063, "ORA-04063: package body \"" + qualifiedName + "\" has errors");
    }
    PackageInstance& instance = state_.packages[qualifiedName];
    if (instance.header && (instance.header != header || instance.body != body)) {
        bool hadState = instance.initialised && (instance.header->hasState || (instance.body && instance.body->hasState));
        instance = PackageInstance();
        if (hadState)
            throw OraError(4068, "ORA-04068: existing state of packages has been discarded\n"
                                 "ORA-04061: existing state of package body \"" + qualifiedName + "\" has been invalidated\n"
                                 "ORA-04065: not executed, altered or dropped package body \"" + qualifiedName + "\"");
    }
    if (!instance.header) {
        instance.header = header;
        instance.body = body;
    }
    if (!instance.initialised) interpreter.initialisePackage(instance);
    instance.generation = generation;
    return instance;
}

} // namespace engine::plsql
