// CREATE [OR REPLACE] of stored units: the source is kept from the unit's kind word on (the
// owner prefix left out, as Oracle keeps it), compiled at once, and the outcome recorded; a
// unit with errors is created INVALID without an exception to the client.
#include "engine/server/UnitDdl.h"

#include "engine/OraError.h"
#include "engine/catalog/EventTriggers.h"
#include "engine/catalog/CatalogLookup.h"
#include "engine/catalog/DdlCatalog.h"
#include "engine/catalog/TypeRows.h"
#include "engine/server/SessionEnvironment.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/SessionState.h"
#include "engine/server/SqlCompilation.h"
#include "engine/sql/Lexer.h"

#include <sqlite3.h>

#include <cctype>

namespace engine::plsql {

namespace {

std::string trimmedRight(const std::string& s) {
    auto end = s.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// Whether a trigger's description ends with the keyword `word` (upper case): the last word,
// after a blank, and not the table named after ON.
bool endsWithWord(const std::string& description, const std::string& word) {
    const std::string text = trimmedRight(description);
    if (text.size() <= word.size()) return false;
    const std::size_t start = text.size() - word.size();
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[start + i])) != word[i]) return false;
    if (text[start - 1] != ' ' && text[start - 1] != '\t' && text[start - 1] != '\n' && text[start - 1] != '\r') return false;
    const std::string before = trimmedRight(text.substr(0, start));
    const std::size_t previous = before.find_last_of(" \t\r\n");
    std::string previousWord = before.substr(previous == std::string::npos ? 0 : previous + 1);
    for (char& c : previousWord) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return previousWord != "ON";
}

// The triggers a new trigger FOLLOWS, as Oracle checks them: they exist, are on the same table
// and fire at the same timing point (a compound trigger shares each timing point it has).
std::vector<std::pair<std::string, std::string>> orderedAfter(sqlite3* conn, const Unit& u, const std::string& owner,
                                                              const catalog::TriggerRow& trigger) {
    // Oracle leaves PRECEDES to reverse crossedition triggers, which this engine does not make.
    if (u.triggerPrecedes) throw oraError(25025, "cannot specify PRECEDES clause");
    std::vector<std::pair<std::string, std::string>> follows;
    UnitCatalog units(conn);
    for (const auto& [refOwner, refName] : u.triggerFollows) {
        const std::string o = refOwner.empty() ? owner : refOwner;
        auto referenced = units.find(o, refName, catalog::ObjectType::Trigger);
        if (!referenced) throw oraError(4080, "trigger '" + refName + "' does not exist");
        const auto base = units.triggerBaseObject(referenced->id);
        if (!base) throw oraError(4080, "trigger '" + refName + "' does not exist");
        if (*base != trigger.baseObject) throw oraError(25021, "cannot reference a trigger defined on another table");
        const std::string type = units.triggerTiming(referenced->id);
        if (type != trigger.type && type != "COMPOUND" && trigger.type != "COMPOUND")
            throw oraError(25022, "cannot reference a trigger of a different type");
        follows.emplace_back(o, refName);
    }
    return follows;
}

std::string triggerType(const Unit& u) {
    if (!u.triggerBase.empty()) return u.triggerTiming + " EVENT";
    if (u.triggerTiming == "INSTEAD OF" || u.compound) return u.triggerTiming;
    return u.triggerTiming + (u.forEachRow ? " EACH ROW" : " STATEMENT");
}

} // namespace

const sql::Token& UnitDdl::peek(std::size_t ahead) const {
    std::size_t i = pos_ + ahead;
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
}

const sql::Token& UnitDdl::next() {
    const sql::Token& t = peek();
    if (pos_ + 1 < tokens_.size()) ++pos_;
    return t;
}

bool UnitDdl::accept(const char* word) {
    if (!peek().isWord(word)) return false;
    next();
    return true;
}

void UnitDdl::expect(const char* word) {
    if (!accept(word)) throw oraError(900, {}, peek().offset);
}

UnitDdl::Name UnitDdl::qualifiedName() {
    auto isName = [](const sql::Token& t) {
        return t.is(sql::TokenKind::Identifier) || t.is(sql::TokenKind::QuotedIdentifier);
    };
    if (!isName(peek())) throw oraError(4050, "invalid or missing procedure, function, or package name", peek().offset);
    Name n;
    n.offset = peek().offset;
    n.name = next().text;
    if (peek().isOperator(".")) {
        next();
        if (!isName(peek())) throw oraError(4050, "invalid or missing procedure, function, or package name", peek().offset);
        n.owner = n.name;
        n.name = next().text;
    }
    return n;
}

void UnitDdl::expectEnd() {
    if (!peek().is(sql::TokenKind::End)) throw oraError(922, "missing or invalid option", peek().offset);
}

std::int64_t UnitDdl::ownerIdOf(const std::string& owner, int offset) {
    std::optional<std::int64_t> id;
    env_.locked([&] { id = UnitCatalog(env_.db().connection()).userId(owner); });
    if (!id) throw oraError(1918, owner, offset);
    return *id;
}

void UnitDdl::requirePrivilege(const std::string& owner, const char* anyPrivilege, int offset) {
    auto& session = env_.sessionState();
    if (session.rightsSysdba() || owner == session.rightsUser()) return;
    bool allowed = false;
    env_.locked([&] {
        catalog::CatalogLookup lookup(env_.db().connection(), server::lookupIdentity(env_.db(), session));
        allowed = lookup.privileges().hasSystemPrivilege(anyPrivilege);
    });
    if (!allowed) throw oraError(1031, {}, offset);
}

std::string UnitDdl::changeableSchema(const Name& n, const char* anyPrivilege) {
    std::string owner = n.owner.empty() ? env_.sessionState().schema : n.owner;
    ownerIdOf(owner, n.offset);
    requirePrivilege(owner, anyPrivilege, n.offset);
    return owner;
}

void UnitDdl::execute(const std::string& text) {
    text_ = text;
    pos_ = 0;
    tokens_.clear();
    // A unit's body is the compiler's to read: a character the lexer refuses there makes the
    // unit INVALID, not the CREATE fail. Only its header is read here.
    sql::Lexer lexer(text_);
    try {
        for (;;) {
            tokens_.push_back(lexer.next());
            if (tokens_.back().is(sql::TokenKind::End)) break;
        }
    } catch (const OraError&) {
        if (!tokens_.empty() && tokens_.front().isWord("CREATE") && tokens_.size() > 3) {
            sql::Token end;
            end.offset = static_cast<int>(text_.size());
            tokens_.push_back(end);
        } else {
            throw;
        }
    }
    if (peek().isWord("CREATE")) return create(text);
    if (accept("ALTER")) return alter();
    if (accept("DROP")) return drop();
    throw oraError(900, {}, peek().offset);
}

void UnitDdl::create(const std::string& text) {
    expect("CREATE");
    bool orReplace = false;
    if (accept("OR")) {
        expect("REPLACE");
        orReplace = true;
    }
    if (!accept("EDITIONABLE")) accept("NONEDITIONABLE");
    int unitOffset = peek().offset;
    catalog::ObjectType type;
    const char* anyPrivilege = "CREATE ANY PROCEDURE";
    if (accept("PROCEDURE")) type = catalog::ObjectType::Procedure;
    else if (accept("FUNCTION")) type = catalog::ObjectType::Function;
    else if (accept("TRIGGER")) {
        type = catalog::ObjectType::Trigger;
        anyPrivilege = "CREATE ANY TRIGGER";
    } else if (accept("PACKAGE")) type = accept("BODY") ? catalog::ObjectType::PackageBody : catalog::ObjectType::Package;
    else if (accept("TYPE")) {
        type = accept("BODY") ? catalog::ObjectType::TypeBody : catalog::ObjectType::Type;
        anyPrivilege = "CREATE ANY TYPE";
    } else throw unimplemented("CREATE " + peek().text, peek().offset);
    std::size_t nameToken = pos_;
    Name n = qualifiedName();
    auto& session = env_.sessionState();
    std::string owner = n.owner.empty() ? session.schema : n.owner;
    std::int64_t ownerId = ownerIdOf(owner, n.offset);
    requirePrivilege(owner, anyPrivilege, n.offset);

    // The source as the dictionary keeps it: from the kind word, without the owner prefix.
    std::string source;
    if (n.owner.empty()) {
        source = text.substr(unitOffset);
    } else {
        int ownerStart = tokens_[nameToken].offset;
        int nameStart = tokens_[nameToken + 2].offset;
        source = text.substr(unitOffset, ownerStart - unitOffset) + text.substr(nameStart);
    }
    // Kept as sent: a script's "/" line sent along is part of the text, and the compile says so.
    source = trimmedRight(source);

    auto& db = env_.db();
    env_.locked([&] {
        sqlite3* conn = db.connection();
        UnitCatalog catalog(conn);
        auto existing = catalog.find(owner, n.name, type);
        if (existing && !orReplace) throw oraError(955, {}, n.offset);
        if (!existing && catalog.nameTaken(ownerId, n.name, type)) throw oraError(955, {}, n.offset);
        // a type others are made of (subtypes, collections) stays as it is unless FORCE says otherwise
        if (existing && type == catalog::ObjectType::Type && !peek().isWord("FORCE") &&
            catalog::hasTypeDependents(conn, existing->id))
            throw oraError(2303, "cannot drop or replace a type with type or table dependents", n.offset);

        // The unit's rows go in whole or not at all.
        db.runUnlogged("ORA$UNIT", [&] {
            double now = db.now();
            UnitRow row;
            row.id = existing ? existing->id : catalog::DdlCatalog(conn).createObject(ownerId, n.name, type, now, "");
            row.owner = owner;
            row.name = n.name;
            row.type = type;
            if (existing) catalog.touch(row.id, now, true);
            // The unit is there from now on, also for the lookups its own compilation makes.
            db.lookupCache().missingUnits.clear();
            catalog.storeSource(row.id, source);
            auto compilation = env_.compileSource(owner, type, source, row.id, env_.sessionCcflags());
            std::set<std::int64_t> extra;
            // Without a readable header the trigger cannot name its table.
            if (type == catalog::ObjectType::Trigger && compilation.parsedOk) {
                const Unit& u = compilation.parsed;
                TriggerRow trigger;
                if (u.triggerBase.empty()) {
                    auto table = env_.findObject(u.triggerTableOwner.empty() ? owner : u.triggerTableOwner, u.triggerTable);
                    if (!table || (table->type != catalog::ObjectType::Table && table->type != catalog::ObjectType::View))
                        throw oraError(942);
                    extra.insert(table->objectId);
                    trigger.baseObject = table->objectId;
                } else {
                    if (!u.triggerTableOwner.empty() && u.triggerTableOwner != owner)
                        throw unimplemented("triggers on another user's schema");
                    trigger.baseObject = u.triggerBase == "DATABASE" ? catalog::kDatabaseTriggerBase : catalog::kSchemaTriggerBase;
                }
                trigger.type = triggerType(u);
                trigger.events = u.triggerEvents;
                trigger.referencing = trimmedRight(u.referencing);
                trigger.whenClause = u.whenClause;
                // Positions in the parsed unit count from the CREATE put in front of the source.
                const std::string compiled = "CREATE " + source;
                auto from = compiled.find_first_not_of(" \t\r\n", std::string("CREATE TRIGGER").size());
                trigger.description = trimmedRight(compiled.substr(from, u.descriptionEndOffset - from)) + "\n";
                // The header parser takes an ENABLE or DISABLE as the description's last word.
                trigger.enabled = !endsWithWord(trigger.description, "DISABLE");
                trigger.body = compiled.substr(u.bodyOffset);
                trigger.follows = orderedAfter(conn, u, owner, trigger);
                catalog.storeTrigger(row.id, trigger);
            }
            env_.recordOutcome(row, compilation, extra);
            if (existing) catalog.invalidateDependants(row.id);
        });
    });
}

} // namespace engine::plsql
