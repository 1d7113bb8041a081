// The checker's entry point, its scopes, and the checking of declarations and types.
#include "engine/plsql/Checker.h"

#include "engine/OraError.h"
#include "engine/catalog/CatalogLookup.h"
#include "engine/plsql/TreeCopy.h"
#include "engine/sql/Lexer.h"

#include <algorithm>

namespace engine::plsql {

namespace {

// A formal parameter takes no size: a CHAR parameter written without one holds its actual's text
// whatever its length, where a CHAR variable would be CHAR(1).
PlType parameterType(PlType type, const TypeRef& ref) {
    // resolveType gives an unsized CHAR length 1, so this resets it to 0. An anchored type (%TYPE,
    // %ROWTYPE) and an explicit CHAR(n) keep their length.
    if (ref.anchor == TypeRef::Anchor::None && ref.length == 0 && type.base == BaseType::Char) type.length = 0;
    return type;
}

// What tells overloads apart: the base type, and the datetime, interval and binary float types
// by name, since they are distinct types in Oracle even where they compute as DATE or NUMBER here.
std::string overloadType(const ParamDecl& p) {
    const TypeRef& ref = p.typeRef;
    // Only plain one-word type names are compared by name. For example, TIMESTAMP and DATE both
    // resolve to the Date base, but this returns "TIMESTAMP" for one and the Date enum number for
    // the other, so they separate overloads.
    if (ref.anchor == TypeRef::Anchor::None && ref.name.size() == 1) {
        const std::string& w = ref.name[0];
        if (w.rfind("TIMESTAMP", 0) == 0 || w.rfind("INTERVAL", 0) == 0 || w == "BINARY_FLOAT" || w == "BINARY_DOUBLE")
            return w;
    }
    // Every other type is keyed by its base type's enum value as text, so VARCHAR2 and CHAR
    // parameters differ, but two NUMBER subtypes do not.
    return std::to_string(static_cast<int>(p.type.base));
}

// Two subprograms match when they are both functions or both procedures, have the same parameter
// count, and have the same name and overload key at each position. Modes, defaults and return
// types are not compared.
bool sameSignature(const Subprogram& a, const Subprogram& b) {
    if (a.params.size() != b.params.size() || a.isFunction != b.isFunction) return false;
    for (std::size_t i = 0; i < a.params.size(); ++i)
        if (a.params[i].name != b.params[i].name || overloadType(a.params[i]) != overloadType(b.params[i])) return false;
    return true;
}

// Variables and cursors of a package live as long as the session: the package has state.
bool declaresState(const std::vector<Decl>& decls) {
    for (const auto& d : decls)
        if (d.kind == Decl::Kind::Variable || d.kind == Decl::Kind::Cursor) return true;
    return false;
}

} // namespace

// Checks a copy of the parsed tree into a fresh CompiledUnit and returns it. Semantic errors
// either throw at once or are recorded and thrown together at the end as PlCompileErrors. header
// is the compiled specification a package body or type body completes, and may be null for other
// kinds.
std::shared_ptr<const CompiledUnit> Checker::check(const Unit& parsed, const std::string& owner, std::string source,
                                                   std::shared_ptr<const CompiledUnit> header, std::int64_t objectId) {
    result_ = std::make_shared<CompiledUnit>();
    result_->objectId = objectId;
    result_->owner = owner;
    result_->name = parsed.name;
    result_->source = std::move(source);
    result_->header = header;
    // The schema generation is taken before any catalog lookup made by the checks below.
    generation_ = env_.schemaGeneration();
    result_->unit = copyTree(parsed);
    Unit& u = result_->unit;
    // Clears scopes and errors that a previous check on this Checker may have left.
    scopes_.clear();
    collected_.clear();
    // A package names its own items with its name (pkg.item) in its declaration part (the spec) and body alike.
    pushScope(u.kind == UnitKind::Package || u.kind == UnitKind::PackageBody ? u.name : std::string());
    // The unit itself is level 0 with a single frame; its slot count becomes the result's
    // frameSize at the end.
    level_ = 0;
    frameSizes_ = {0};
    switch (u.kind) {
    case UnitKind::Anonymous: checkBlock(*u.block); break;
    case UnitKind::Trigger:
        if (u.triggerBase.empty()) declareCorrelations(u);
        if (u.whenCondition) {
            // Thrown directly rather than through error(): the message is an ORA- error, not a
            // PLS- one, and it ends checking of the unit at once.
            if (!u.forEachRow && !u.compound) {
                const SourcePos& at = u.whenCondition->pos;
                throw PlCompileError("ORA-04077: WHEN clause cannot be used with table level triggers", at.offset, at.line,
                                     at.column, 4077);
            }
            // The WHEN condition must be BOOLEAN; a numeric or text condition raises PLS-00382.
            if (checkExpr(*u.whenCondition).base != BaseType::Boolean)
                error(382, "expression is of wrong type", u.whenCondition->pos);
        }
        checkBlock(*u.block);
        break;
    case UnitKind::Procedure:
    case UnitKind::Function:
        // A signature that does not check leaves nothing to analyse.
        try {
            declareSubprogram(*u.sub, u.sub->pos);
            checkSubprogramBody(*u.sub);
        } catch (const PlCompileError& e) {
            record(e);
            record(PlCompileError("PL/SQL: Compilation unit analysis terminated", -1, 0, 0, 0), true);
            throwCollected();
        }
        break;
    case UnitKind::Type:
    case UnitKind::Package:
        checkDecls(u.packageDecls);
        // The outermost scope holds exactly the package-level declarations, and these become the
        // names other units can see.
        result_->publicNames = scopes_.front().names;
        result_->hasState = declaresState(u.packageDecls);
        break;
    case UnitKind::PackageBody: {
        if (!header) error(201, "identifier '" + u.name + "' must be declared", u.block ? u.block->pos : SourcePos{});
        // The body starts from the spec's names, so its declarations can complete them. Its slots
        // continue after the spec's slots, because frameSizes_[0] starts at the header's size.
        scopes_.front().names = header->publicNames;
        frameSizes_[0] = header->frameSize;
        checkDecls(u.packageDecls);
        result_->hasState = header->hasState || declaresState(u.packageDecls);
        // declareSubprogram maps each spec subprogram to the body that completes it in
        // implementations. Any spec subprogram left unmapped gets PLS-00323, recorded rather than
        // thrown, so every missing body is reported.
        for (const auto& [name, symbol] : header->publicNames) {
            if (symbol.kind != Symbol::Kind::Subprograms) continue;
            for (const Subprogram* s : symbol.subs)
                if (!result_->implementations.count(s))
                    // At its place in the package header, as Oracle reports it: no offset in this text.
                    record(PlCompileError(plsText(323, "subprogram or cursor '" + name + "' is declared in a package specification and must be defined in the package body"),
                                          -1, s->pos.line, s->pos.column, 323));
        }
        checkStmts(u.initBody);
        checkHandlers(u.initHandlers);
        break;
    }
    case UnitKind::TypeBody:
        // With no specification, the type body is reported as an undeclared identifier.
        if (!header) error(201, "identifier '" + u.name + "' must be declared", SourcePos{});
        checkTypeBody(u, *header);
        break;
    }
    // Recorded errors are thrown together here. When none were recorded, the unit is returned with
    // frame 0's final slot count.
    if (!collected_.empty()) throwCollected();
    result_->frameSize = frameSizes_[0];
    return std::move(result_);
}

// Saves only sizes and counters. restoreState truncates back to them, dropping scopes, frames and
// subprograms pushed since, but names added to scopes that still exist are kept.
Checker::Saved Checker::saveState() const {
    return Saved{scopes_.size(), frameSizes_.size(), subprograms_.size(), level_, loopDepth_};
}

void Checker::restoreState(const Saved& saved) {
    scopes_.resize(saved.scopes);
    frameSizes_.resize(saved.frames);
    subprograms_.resize(saved.subprograms);
    level_ = saved.level;
    loopDepth_ = saved.loops;
}

void Checker::record(const PlCompileError& e, bool companion) {
    // Oracle keeps one row per error; a cap keeps a runaway unit's list finite.
    constexpr std::size_t kMostErrors = 5000;
    // Errors beyond 5000 are dropped silently.
    if (collected_.size() < kMostErrors) collected_.push_back(Collected{e, companion});
}

void Checker::throwCollected() {
    // In line and column order; a companion row stands before the error at its place.
    std::stable_sort(collected_.begin(), collected_.end(), [](const Collected& a, const Collected& b) {
        return std::pair(a.error.line(), a.error.column()) < std::pair(b.error.line(), b.error.column());
    });
    std::vector<PlCompileError> all;
    const PlCompileError* first = nullptr;
    for (const auto& c : collected_) {
        all.push_back(c.error);
        // The leading error is the first non-companion row in sorted order, or the first row when
        // all are companions.
        if (!first && !c.companion) first = &c.error;
    }
    throw PlCompileErrors(std::move(all), first ? *first : collected_.front().error);
}

// Loads a stored unit for a reference in this source. An error without an offset (below 0) is
// moved to pos, the referencing position. An error that already has an offset is rethrown
// unchanged.
std::shared_ptr<const CompiledUnit> Checker::storedUnitAt(const sql::ObjectInfo& object, SourcePos pos) {
    try {
        return env_.storedUnit(object);
    } catch (const PlCompileError& e) {
        if (e.offset() >= 0) throw;
        throw PlCompileError(e.text(), pos.offset, pos.line, pos.column, e.messageNumber());
    }
}

void Checker::declareCorrelations(const Unit& u) {
    // The rows of a row trigger are records of the table's columns, named NEW and OLD unless
    // REFERENCING renames them.
    std::string newName = "NEW", oldName = "OLD";
    auto words = sql::Lexer::tokenize(u.referencing);
    // Walks REFERENCING word by word. For "NEW AS n OLD AS o": at i=0 NEW, words[1] is AS so the
    // target is 2 and newName is "n", then i=2. The loop steps to 3, finds OLD, targets 5, and
    // sets oldName to "o". Other words are skipped, and the scan stops at the End token.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        std::size_t target = words[i + 1].isWord("AS") ? i + 2 : i + 1;
        if (target >= words.size() || words[target].is(sql::TokenKind::End)) break;
        if (words[i].isWord("NEW")) newName = words[target].text;
        else if (words[i].isWord("OLD")) oldName = words[target].text;
        else continue;
        i = target;
    }
    TypeRef row;
    row.anchor = TypeRef::Anchor::RowType;
    if (!u.triggerTableOwner.empty()) row.name.push_back(u.triggerTableOwner);
    row.name.push_back(u.triggerTable);
    row.pos = u.block->pos;
    // Goes through %ROWTYPE of the trigger table, which raises PLS-00201 when the table is not
    // found.
    PlType type = resolveType(row);
    // After the columns, the row's ROWID (:NEW.ROWID, :OLD.ROWID).
    auto withRowid = std::make_shared<RecordType>(*type.record);
    withRowid->fields.push_back({"ROWID", PlType::of(BaseType::Rowid)});
    type.record = withRowid;
    // Each row gets its own slot, and both slots are stored in the compiled unit. Renaming NEW and
    // OLD to the same name makes the second declare raise PLS-00371.
    for (const auto& name : {newName, oldName}) {
        Symbol s;
        s.kind = Symbol::Kind::Variable;
        s.slot = newSlot();
        s.type = type;
        (name == newName ? result_->newRowSlot : result_->oldRowSlot) = s.slot;
        s.correlation = true;
        declare(name, s, u.block->pos);
    }
}

// Post-increment: the first slot of a frame is 0, and the frame's size is always the number of
// slots handed out.
int Checker::newSlot() { return frameSizes_.back()++; }

void Checker::declare(const std::string& name, Symbol symbol, SourcePos pos) {
    auto& names = scopes_.back().names;
    // Only the innermost scope is checked, so inner blocks may shadow outer names. A repeated
    // subprogram name is let through so declareSubprogram can build its overload set.
    if (names.count(name) && symbol.kind != Symbol::Kind::Subprograms)
        error(371, "at most one declaration for '" + name + "' is permitted", pos);
    symbol.level = level_;
    names[name] = std::move(symbol);
}

const Symbol* Checker::lookup(const std::string& name) const {
    // Searches innermost scope first. The returned pointer points into a scope's map and is valid
    // only while that map and the scope stack are unchanged.
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
        auto found = it->names.find(name);
        if (found != it->names.end()) return &found->second;
    }
    return nullptr;
}

void Checker::error(int pls, const std::string& text, SourcePos pos) const {
    // Always throws; callers rely on this to stop the current check.
    throw PlCompileError(plsText(pls, text), pos.offset, pos.line, pos.column, pls);
}

std::string Checker::dotted(const std::vector<std::string>& parts) {
    std::string s;
    // {"A","B","C"} gives "A.B.C"; an empty list gives "".
    for (const auto& p : parts) s += (s.empty() ? "" : ".") + p;
    return s;
}

void Checker::undeclared(const std::vector<std::string>& parts, SourcePos pos) const {
    error(201, "identifier '" + dotted(parts) + "' must be declared", pos);
}

void Checker::checkDecls(std::vector<Decl>& decls) {
    for (auto& d : decls) {
        switch (d.kind) {
        case Decl::Kind::Variable:
            // Runs each declaration's check under guarded with the PLS "Item ignored" text
            // ("Declaration ignored" for subprograms).
            guarded("PL/SQL: Item ignored", d.var->pos, [&] { checkVar(*d.var); });
            // When checkVar failed before declaring the name, a placeholder marked broken takes it
            // with a fresh slot. Later references then find a declared but broken variable.
            if (!scopes_.back().names.count(d.var->name)) {
                Symbol s;
                s.kind = Symbol::Kind::Variable;
                s.slot = d.var->slot = newSlot();
                s.broken = Symbol::Broken::Declaration;
                scopes_.back().names[d.var->name] = s;
            }
            break;
        case Decl::Kind::Cursor: guarded("PL/SQL: Item ignored", d.cursor->pos, [&] { checkCursor(*d.cursor); }); break;
        case Decl::Kind::Type: guarded("PL/SQL: Item ignored", d.type->pos, [&] { checkTypeDecl(*d.type); }); break;
        case Decl::Kind::Exception: {
            Symbol s;
            s.kind = Symbol::Kind::Exception;
            s.exception = d.exception.get();
            ownExceptions_[d.exception.get()] = d.exception.get();
            guarded("PL/SQL: Item ignored", d.exception->pos, [&] { declare(d.exception->name, s, d.exception->pos); });
            break;
        }
        case Decl::Kind::Pragma:
            guarded("PL/SQL: Item ignored", d.pos, [&] {
                if (d.pragmaName.empty()) return;
                const Symbol* s = lookup(d.pragmaName);
                if (!s || s->kind != Symbol::Kind::Exception) undeclared({d.pragmaName}, d.pos);
                // Oracle's numbers are negative, bar 100 (NO_DATA_FOUND); a user error has no number
                if ((d.pragmaCode >= 0 && d.pragmaCode != 100) || d.pragmaCode < -1000000)
                    error(701, "illegal ORACLE error number " + std::to_string(d.pragmaCode) + " for PRAGMA EXCEPTION_INIT", d.pos);
                // An exception of the package header belongs to the header's compiled unit.
                auto own = ownExceptions_.find(s->exception);
                if (own == ownExceptions_.end())
                    error(700, "PRAGMA EXCEPTION_INIT of " + d.pragmaName +
                                   " must follow declaration of its exception in the same declarative part", d.pos);
                // Stored as a positive number: 100 becomes 1403, and -20001 becomes 20001.
                own->second->code = d.pragmaCode == 100 ? 1403 : -d.pragmaCode;
            });
            break;
        case Decl::Kind::Subprogram:
            guarded("PL/SQL: Declaration ignored", d.pos, [&] {
                declareSubprogram(*d.sub, d.pos);
                if (d.sub->body) checkSubprogramBody(*d.sub);
            });
            break;
        }
    }
}

void Checker::checkVar(VarDecl& v) {
    // The initializer is checked before the name is declared, so inside its own initializer the
    // name resolves to an outer declaration if one exists.
    v.type = resolveType(v.typeRef);
    if (v.init) checkExpr(*v.init);
    // These errors throw before a slot is taken, leaving checkDecls to add the broken placeholder.
    if (v.constant && !v.init) error(322, "declaration of a constant '" + v.name + "' must contain an initialization assignment", v.pos);
    if (v.notNull && !v.init) error(218, "a variable declared NOT NULL must have an initialization assignment", v.pos);
    Symbol s;
    s.kind = Symbol::Kind::Variable;
    s.slot = v.slot = newSlot();
    s.type = v.type;
    s.readOnly = v.constant;
    declare(v.name, s, v.pos);
}

void Checker::checkCursor(CursorDecl& c) {
    // Cursor parameters live in a scope popped below, but they take slots in the current frame,
    // since no frame is pushed.
    pushScope();
    checkParams(c.params);
    if (c.query) {
        checkSql(*c.query);
        // A hidden ROWID column appended to the query is left out of the cursor's row type.
        c.rowType = recordOfColumns(c.query->compiled->columns, c.query->hiddenRowid);
        c.forUpdate = c.query->compiled->forUpdate;
    } else if (c.hasReturn) {
        c.rowType = resolveType(c.returnType);
    }
    popScope();
    // A cursor body in a package body completes the cursor declared in the package header.
    if (const Symbol* existing = lookup(c.name); existing && existing->kind == Symbol::Kind::Cursor && !existing->cursor->query && c.query) {
        c.slot = existing->slot;
        Symbol s = *existing;
        s.cursor = &c;
        s.type = c.rowType;
        scopes_.back().names[c.name] = s;
        return;
    }
    Symbol s;
    s.kind = Symbol::Kind::Cursor;
    s.cursor = &c;
    s.slot = c.slot = newSlot();
    s.type = c.rowType;
    declare(c.name, s, c.pos);
}

void Checker::checkParams(std::vector<ParamDecl>& params) {
    for (auto& p : params) {
        p.type = parameterType(resolveType(p.typeRef), p.typeRef);
        if (p.defaultValue) checkExpr(*p.defaultValue);
        Symbol s;
        s.kind = Symbol::Kind::Variable;
        s.slot = p.slot = newSlot();
        s.type = p.type;
        // IN parameters are read-only; OUT and IN OUT parameters can be assigned.
        s.readOnly = p.mode == ParamMode::In;
        declare(p.name, s, p.pos);
    }
}

void Checker::checkTypeDecl(TypeDecl& t) {
    if (t.kind == TypeDecl::Kind::RefCursor) {
        t.type = PlType::of(BaseType::RefCursor);
    } else if (t.kind == TypeDecl::Kind::Table) {
        auto collection = std::make_shared<CollectionType>();
        collection->element = resolveType(t.element);
        if (collection->element.base == BaseType::Collection)
            throw PlCompileError(unimplemented("collections of collections").message(), t.pos.offset, t.pos.line, t.pos.column, 3001);
        collection->associative = t.associative;
        // True only for an INDEX BY with a character key. For example, INDEX BY VARCHAR2(30) gives
        // true, and INDEX BY PLS_INTEGER gives false.
        collection->indexedByText = t.associative && resolveType(t.indexBy).isCharacter();
        collection->varray = t.varray;
        collection->limit = t.limit;
        // Only a collection declared by CREATE TYPE carries its owner-qualified schema name.
        if (result_->unit.kind == UnitKind::Type) collection->schemaType = result_->owner + "." + t.name;
        t.type = PlType::of(BaseType::Collection);
        t.type.collection = collection;
    } else if (t.fields.size() == 1 && t.fields[0].first.empty()) {
        t.type = resolveType(t.fields[0].second);   // SUBTYPE
    } else {
        auto record = std::make_shared<RecordType>();
        // Supertype attributes are added first, so the type's own fields follow them in order.
        if (!t.under.empty()) inheritSupertype(t, *record);
        for (auto& [name, ref] : t.fields) record->fields.push_back({name, resolveType(ref)});
        if (t.objectType) checkObjectAttributes(t, *record);
        if (t.objectType) record->objectType = result_->owner + "." + t.name;
        record->final = !t.notFinal;
        t.type = PlType::of(BaseType::Record);
        t.type.record = record;
    }
    Symbol s;
    s.kind = Symbol::Kind::Type;
    s.typeDecl = &t;
    s.type = t.type;
    declare(t.name, s, t.pos);
}

void Checker::declareSubprogram(Subprogram& sub, SourcePos pos) {
    // Resolves the parameter and return types first. It then either adds the subprogram to the
    // overload set under its name in the current scope, or lets it complete an existing entry with
    // the same signature.
    ownSubprograms_[&sub] = &sub;
    for (auto& p : sub.params) p.type = parameterType(resolveType(p.typeRef), p.typeRef);
    if (sub.isFunction) sub.returnType = resolveType(sub.returnRef);
    auto& names = scopes_.back().names;
    auto it = names.find(sub.name);
    // An object type's constructors go with the type of their name.
    if (it != names.end() && it->second.kind != Symbol::Kind::Subprograms &&
        !(it->second.kind == Symbol::Kind::Type && sub.method == Subprogram::Method::Constructor))
        error(371, "at most one declaration for '" + sub.name + "' is permitted", pos);
    if (it != names.end()) {
        for (auto& existing : it->second.subs) {
            // A matching entry is a forward or spec declaration. A body replaces it in the set and
            // keeps its overload number, and the pair is recorded in implementations. Two bodies
            // raise PLS-00305, and a repeated declaration without a body is ignored.
            if (!sameSignature(*existing, sub)) continue;
            if (existing->body && sub.body) error(305, "previous use of '" + sub.name + "' conflicts with this use", pos);
            if (sub.body) {
                // The body completes a forward declaration or one in the package header.
                result_->implementations[existing] = &sub;
                sub.overload = existing->overload;
                existing = &sub;
            }
            return;
        }
        // Numbers overloads by position. A lone subprogram has 0; when a second arrives it gets 2
        // and the first becomes 1, but only if this checker declared the first.
        sub.overload = static_cast<int>(it->second.subs.size()) + 1;
        // A member of the package header keeps its number: the header's compiled unit is not
        // this checker's to change.
        if (it->second.subs.size() == 1 && it->second.subs[0]->overload == 0)
            if (auto own = ownSubprograms_.find(it->second.subs[0]); own != ownSubprograms_.end()) own->second->overload = 1;
        it->second.subs.push_back(&sub);
        return;
    }
    Symbol s;
    s.kind = Symbol::Kind::Subprograms;
    s.subs.push_back(&sub);
    s.level = level_;
    names[sub.name] = s;
}

void Checker::checkSubprogramBody(Subprogram& sub) {
    // Each subprogram body gets a new nesting level and its own frame of slots, sized into
    // sub.frameSize at the end.
    ++level_;
    frameSizes_.push_back(0);
    // Its parameters and locals may be named after it: proc.param, proc.local.
    pushScope(sub.name);
    if (sub.body->label.empty()) sub.body->label = sub.name;
    sub.level = level_;
    checkParams(sub.params);
    subprograms_.push_back(&sub);
    int savedLoops = loopDepth_;
    // Loop depth starts at 0 inside the body and is restored afterwards, so loops of the enclosing
    // code are not counted inside it.
    loopDepth_ = 0;
    checkBlock(*sub.body);
    loopDepth_ = savedLoops;
    subprograms_.pop_back();
    popScope();
    sub.frameSize = frameSizes_.back();
    frameSizes_.pop_back();
    --level_;
}

PlType Checker::recordOfColumns(const std::vector<ColumnDescription>& columns, bool hiddenRowid) {
    auto record = std::make_shared<RecordType>();
    // With hiddenRowid, the last column is dropped: 3 columns give 2 fields. An empty list gives
    // an empty record.
    std::size_t count = columns.size() - (hiddenRowid && !columns.empty() ? 1 : 0);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& c = columns[i];
        record->fields.push_back({c.name, PlType::fromOra(c.type, c.size)});
    }
    PlType t = PlType::of(BaseType::Record);
    t.record = record;
    return t;
}

// Tries, in order: %TYPE, %ROWTYPE, built-in scalar names, types in scope, the unit's own
// pkg.type, schema types, built-in package types and other packages' types. Every failed branch
// ends in PLS-00201, which throws.
PlType Checker::resolveType(const TypeRef& ref) {
    const auto& n = ref.name;
    if (ref.anchor == TypeRef::Anchor::Type) {
        // A local match decides the %TYPE: a variable, a cursor or a record field. Any other kind
        // of symbol, or an unknown field, is undeclared without the schema being searched.
        if (const Symbol* s = lookup(n[0])) {
            if (s->kind == Symbol::Kind::Variable || s->kind == Symbol::Kind::Cursor) {
                if (n.size() == 1) return s->type;
                if (s->type.record) {
                    int f = s->type.record->index(n[1]);
                    if (f >= 0) return s->type.record->fields[f].type;
                }
            }
            undeclared(n, ref.pos);
        }
        if (n.size() >= 2) {
            // Three parts read as owner.object.member, two as object.member. The member is a
            // package variable or a table column, and a column adds a dependency.
            std::string owner = n.size() == 3 ? n[0] : std::string();
            auto object = env_.findObject(owner, n[n.size() - 2], ref.link);
            if (object) {
                if (object->type == catalog::ObjectType::Package) {
                    if (auto unit = storedUnitAt(*object, ref.pos)) {
                        auto it = unit->publicNames.find(n.back());
                        if (it != unit->publicNames.end() && it->second.kind == Symbol::Kind::Variable) return it->second.type;
                    }
                }
                for (const auto& c : object->columns)
                    if (c.name == n.back()) {
                        result_->dependencies.insert(object->objectId);
                        return PlType::fromOra(c.type, c.length);
                    }
            }
        }
        undeclared(n, ref.pos);
    }
    if (ref.anchor == TypeRef::Anchor::RowType) {
        if (n.size() == 1 && ref.link.empty())
            if (const Symbol* s = lookup(n[0]); s && s->kind == Symbol::Kind::Cursor) return s->type;
        std::string owner = n.size() == 2 ? n[0] : std::string();
        auto object = env_.findObject(owner, n.back(), ref.link);
        // An object with no columns counts as undeclared; undeclared throws, so object is non-null
        // below.
        if (!object || object->columns.empty()) undeclared(n, ref.pos);
        result_->dependencies.insert(object->objectId);
        auto record = std::make_shared<RecordType>();
        for (const auto& c : object->columns)
            record->fields.push_back({c.name, PlType::fromOra(c.type, c.length)});
        PlType t = PlType::of(BaseType::Record);
        t.record = record;
        return t;
    }
    if (n.size() == 1) {
        const std::string& w = n[0];
        if (w == "VARCHAR2" || w == "VARCHAR" || w == "STRING" || w == "NVARCHAR2") return PlType::of(BaseType::Varchar2, ref.length);
        // An unsized CHAR is CHAR(1).
        if (w == "CHAR" || w == "CHARACTER" || w == "NCHAR") return PlType::of(BaseType::Char, ref.length ? ref.length : 1);
        // BINARY_FLOAT and BINARY_DOUBLE compute as NUMBER does; an interval is a NUMBER of days
        // (DAY TO SECOND) or months (YEAR TO MONTH).
        if (w == "NUMBER" || w == "NUMERIC" || w == "DECIMAL" || w == "DEC" || w == "FLOAT" || w == "REAL" ||
            w == "BINARY_FLOAT" || w == "BINARY_DOUBLE" || w == "SIMPLE_FLOAT" || w == "SIMPLE_DOUBLE" ||
            w == "INTERVAL DAY TO SECOND" || w == "INTERVAL YEAR TO MONTH" || w == "DSINTERVAL_UNCONSTRAINED" ||
            w == "YMINTERVAL_UNCONSTRAINED")
            return PlType::of(BaseType::Number);
        if (w == "INTEGER" || w == "INT" || w == "SMALLINT" || w == "BINARY_INTEGER" || w == "PLS_INTEGER" ||
            w == "NATURAL" || w == "NATURALN" || w == "POSITIVE" || w == "POSITIVEN" || w == "SIGNTYPE" ||
            w == "SIMPLE_INTEGER")
            return PlType::of(BaseType::Integer);
        if (w == "BOOLEAN") return PlType::of(BaseType::Boolean);
        // A timestamp keeps a DATE's value: no fractions of a second, no time zone.
        if (w == "DATE" || w == "TIMESTAMP" || w == "TIMESTAMP WITH TIME ZONE" || w == "TIMESTAMP WITH LOCAL TIME ZONE" ||
            w == "TIMESTAMP_UNCONSTRAINED" || w == "TIMESTAMP_TZ_UNCONSTRAINED" || w == "TIMESTAMP_LTZ_UNCONSTRAINED")
            return PlType::of(BaseType::Date);
        if (w == "ROWID" || w == "UROWID") return PlType::of(BaseType::Rowid);
        if (w == "LONG" || w == "CLOB" || w == "NCLOB") return PlType::of(BaseType::Long);
        if (w == "RAW" || w == "LONG RAW" || w == "BLOB") return PlType::of(BaseType::Varchar2, ref.length);
        if (w == "SYS_REFCURSOR") return PlType::of(BaseType::RefCursor);
        if (w == "BFILE") return PlType::of(BaseType::Varchar2);   // its locator, held as a BLOB's bytes are
        // A TYPE declared in an enclosing scope; a variable of the same name does not match.
        if (const Symbol* s = lookup(w); s && s->kind == Symbol::Kind::Type) return s->type;
    }
    if (n.size() == 2 && n[0] == "UTL_FILE" && n[1] == "FILE_TYPE") return PlType::of(BaseType::FileType);
    // Inside a package, pkg.type names a type at the package's own outer level, which is looked
    // for there before any stored package.
    if (n.size() == 2 && !scopes_.empty() && scopes_.front().label == n[0]) {
        auto own = scopes_.front().names.find(n[1]);
        if (own != scopes_.front().names.end() && own->second.kind == Symbol::Kind::Type) return own->second.type;
    }
    if (auto type = schemaType(n, ref.pos)) return type->type;
    std::size_t member = 0;
    if (BuiltinPackage* builtin = builtinPackageOf(n, member))
        if (auto type = builtin->type(n[member])) return *type;
    if (n.size() == 2) {
        // Other packages are looked up in the default schema only (empty owner), and only their
        // public types match.
        if (auto object = env_.findObject("", n[0]); object && object->type == catalog::ObjectType::Package) {
            if (auto unit = storedUnitAt(*object, ref.pos)) {
                auto it = unit->publicNames.find(n[1]);
                if (it != unit->publicNames.end() && it->second.kind == Symbol::Kind::Type) return it->second.type;
            }
        }
    }
    undeclared(n, ref.pos);
}

} // namespace engine::plsql
