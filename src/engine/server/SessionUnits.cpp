// Stored units: compiled from SOURCE$ at first use and shared by all sessions while
// they are current, recompiled when the dictionary marks them INVALID, and package state
// created at first use and discarded (ORA-04068) when its package is replaced.
#include "engine/server/SessionEnvironment.h"
#include "engine/server/UnitArguments.h"
#include "engine/server/CompiledUnits.h"

#include "engine/OraError.h"
#include "engine/catalog/DatabaseProperties.h"
#include "engine/catalog/UnitSettings.h"
#include "engine/plsql/Checker.h"
#include "engine/plsql/ConditionalCompilation.h"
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

const char* unitTypeName(catalog::ObjectType type) {
    switch (type) {
    case catalog::ObjectType::Procedure: return "PROCEDURE";
    case catalog::ObjectType::Function: return "FUNCTION";
    case catalog::ObjectType::Package: return "PACKAGE";
    case catalog::ObjectType::PackageBody: return "PACKAGE BODY";
    case catalog::ObjectType::Trigger: return "TRIGGER";
    case catalog::ObjectType::Type: return "TYPE";
    case catalog::ObjectType::TypeBody: return "TYPE BODY";
    default: return "";
    }
}

// What the inquiry directives of a stored unit's compilation answer: its name is the word after
// its kind (and BODY) in the source as SOURCE$ keeps it.
CompilationContext unitContext(const std::string& owner, catalog::ObjectType type, const std::string& source,
                               const std::string& ccflags) {
    CompilationContext context;
    context.ccflags = ccflags;
    context.unitOwner = owner;
    context.unitType = unitTypeName(type);
    try {
        sql::Lexer lexer(source);
        sql::Token t = lexer.next();
        if (t.isWord("PACKAGE") || t.isWord("TYPE")) {
            t = lexer.next();
            if (t.isWord("BODY")) t = lexer.next();
        } else {
            t = lexer.next();
        }
        if (lexer.next().isOperator(".")) t = lexer.next();
        if (t.is(sql::TokenKind::Identifier) || t.is(sql::TokenKind::QuotedIdentifier)) context.unitName = t.text;
    } catch (const OraError&) {
        // a name the lexer cannot read fails the compilation itself
    }
    return context;
}

// A trigger whose body does not compile is still a trigger on its table: its description is
// read on its own, so that it is stored (INVALID) with the rest of its rows.
void recoverTriggerHeader(SessionEnvironment::Compilation& result, catalog::ObjectType type, const std::string& text) {
    if (type != catalog::ObjectType::Trigger || result.parsedOk) return;
    try {
        result.parsed = PlParser(text).parseTriggerDescription();
        result.parsedOk = true;
    } catch (const PlCompileError&) {
    } catch (const OraError&) {
    }
}

std::pair<std::string, std::string> splitQualified(const std::string& qualified) {
    auto dot = qualified.find('.');
    if (dot == std::string::npos) return {std::string(), qualified};
    return {qualified.substr(0, dot), qualified.substr(dot + 1)};
}

} // namespace

SessionEnvironment::Compilation SessionEnvironment::compileSource(const std::string& owner, catalog::ObjectType type,
                                                                  const std::string& source, std::int64_t objectId,
                                                                  std::optional<std::string> ccflags) {
    Compilation result;
    if (!ccflags && objectId != 0) locked([&] { ccflags = catalog::unitCcflags(db().connection(), objectId); });
    result.ccflags = ccflags ? *ccflags : sessionCcflags();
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
        CompilationContext context = unitContext(owner, type, source, result.ccflags);
        context.packageConstant = [this, owner](const std::vector<std::string>& parts) { return packageConstant(owner, parts); };
        text = preprocess(text, context);
        result.parsed = PlParser(text).parseCreate();
        result.parsed.owner = owner;
        result.parsedOk = true;
        const Unit& unit = result.parsed;
        std::shared_ptr<const CompiledUnit> header;
        if (type == catalog::ObjectType::PackageBody || type == catalog::ObjectType::TypeBody) {
            header = loadUnit(owner, unit.name, type == catalog::ObjectType::TypeBody ? catalog::ObjectType::Type
                                                                                      : catalog::ObjectType::Package);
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
        recoverTriggerHeader(result, type, text);
        for (const auto& e : all.all()) place(e);
    } catch (const PlCompileError& e) {
        result.unit.reset();
        recoverTriggerHeader(result, type, text);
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
    if ((row.type == catalog::ObjectType::PackageBody || row.type == catalog::ObjectType::TypeBody) && !compilation.unit) {
        const auto headerType = row.type == catalog::ObjectType::TypeBody ? catalog::ObjectType::Type : catalog::ObjectType::Package;
        if (auto header = UnitCatalog(db().connection()).find(row.owner, row.name, headerType))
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
    catalog::storeUnitSettings(db().connection(), row.id, compilation.ccflags);
    if (row.type == catalog::ObjectType::Type) storeTypeShape(db().connection(), row.id, compilation.unit.get());
    engine_.unitChanged(row.id);
}

std::string SessionEnvironment::sessionCcflags() {
    if (session_.plsqlCcflags) return *session_.plsqlCcflags;
    std::optional<std::string> system;
    locked([&] { system = catalog::parameter(db().connection(), "plsql_ccflags"); });
    return system.value_or(std::string());
}

std::optional<CcflagValue> SessionEnvironment::packageConstant(const std::string& owner,
                                                              const std::vector<std::string>& parts) {
    if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
    std::shared_ptr<const CompiledUnit> header;
    try {
        header = loadUnit(parts.size() == 3 ? parts[0] : owner, parts[parts.size() - 2], catalog::ObjectType::Package);
    } catch (const PlCompileError&) {
        return std::nullopt;
    }
    if (!header) return std::nullopt;
    for (const Decl& d : header->unit.packageDecls) {
        if (d.kind != Decl::Kind::Variable || !d.var->constant || d.var->name != parts.back() || !d.var->init) continue;
        const Expr* e = d.var->init.get();
        const bool negative = e->kind == ExprKind::Unary && e->op == "-" && e->args.size() == 1;
        if (negative) e = e->args[0].get();
        if (e->kind != ExprKind::Literal) return std::nullopt;
        CcflagValue value;
        if (e->literalType.base == BaseType::Boolean && !e->value.isNull()) {
            value.kind = CcflagValue::Kind::Boolean;
            value.boolean = e->value.asInteger() != 0;
        } else if (e->literalType.base == BaseType::Number && e->value.isNumeric()) {
            value.kind = CcflagValue::Kind::Number;
            value.number = e->value.asInteger() * (negative ? -1 : 1);
        } else if (!e->value.isNull()) {
            return std::nullopt;
        }
        return value;
    }
    return std::nullopt;
}

std::string SessionEnvironment::postProcessedSource(const std::string& type, const std::string& schema,
                                                    const std::string& name) {
    const std::string owner = schema.empty() ? session_.schema : schema;
    catalog::ObjectType objectType;
    if (type == "PROCEDURE") objectType = catalog::ObjectType::Procedure;
    else if (type == "FUNCTION") objectType = catalog::ObjectType::Function;
    else if (type == "PACKAGE") objectType = catalog::ObjectType::Package;
    else if (type == "PACKAGE BODY") objectType = catalog::ObjectType::PackageBody;
    else if (type == "TRIGGER") objectType = catalog::ObjectType::Trigger;
    else throw OraError(24235, "ORA-24235: bad value for object type: " + type);
    std::optional<UnitRow> row;
    std::string source;
    std::optional<std::string> flags;
    locked([&] {
        UnitCatalog catalog(db().connection());
        row = catalog.find(owner, name, objectType);
        if (row) {
            source = catalog.source(row->id);
            flags = catalog::unitCcflags(db().connection(), row->id);
        }
    });
    if (!row) throw OraError(24234, "ORA-24234: unable to get source of string literal, object not found");
    try {
        CompilationContext context = unitContext(owner, objectType, source, flags.value_or(sessionCcflags()));
        context.packageConstant = [this, owner](const std::vector<std::string>& parts) { return packageConstant(owner, parts); };
        return preprocess(source, context);
    } catch (const PlCompileError& e) {
        throw OraError(24236, "ORA-24236: source text is empty\n" + e.text());
    }
}

std::string SessionEnvironment::postProcessedText(const std::string& source) {
    CompilationContext context;
    context.ccflags = sessionCcflags();
    try {
        return preprocess(source, context);
    } catch (const PlCompileError& e) {
        throw OraError(e.messageNumber() == 3001 ? 3001 : 6550, e.text());
    }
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
        // Cleared with every DDL, as the dictionary can only gain the unit by one.
        auto& missing = db().lookupCache().missingUnits;
        if (missing.count(key)) return;
        UnitCatalog catalog(db().connection());
        row = catalog.find(owner, name, type);
        if (row)
            source = catalog.source(row->id);
        else
            missing.insert(key);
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

std::shared_ptr<const CompiledUnit> SessionEnvironment::objectTypeUnit(const std::string& qualifiedName, bool body) {
    auto [owner, name] = splitQualified(qualifiedName);
    try {
        return loadUnit(owner, name, body ? catalog::ObjectType::TypeBody : catalog::ObjectType::Type);
    } catch (const PlCompileError&) {
        throw OraError(4063, std::string("ORA-04063: ") + (body ? "type body" : "type") + " \"" + qualifiedName + "\" has errors");
    }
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
