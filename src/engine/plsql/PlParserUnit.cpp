// Parsing of CREATE [OR REPLACE] PROCEDURE, FUNCTION, PACKAGE [BODY] and TRIGGER.
#include "engine/plsql/PlParser.h"

#include "engine/OraError.h"

namespace engine::plsql {

// Parses CREATE statements for stored PL/SQL units into a Unit. parseCreate reads the optional OR
// REPLACE and EDITIONABLE words, then dispatches on the kind: procedures and functions go through
// parseSubprogram, packages through parseDeclarations with an initialization section only for
// bodies, triggers through parseTriggerHeader plus a block or compound body, and types through
// parseTypeUnit. After each kind no token may remain. parseTriggerDescription reads only a
// trigger's header and records where its body starts. parseTriggerHeader chooses system or DML
// events by the first event word and keeps source offsets and texts for the description, WHEN and
// REFERENCING parts.
Unit PlParser::parseTriggerDescription() {
    Unit unit;
    expectWord("CREATE");
    if (acceptWord("OR")) expectWord("REPLACE");
    // At most one of EDITIONABLE and NONEDITIONABLE is taken, and neither is recorded.
    if (!acceptWord("EDITIONABLE")) acceptWord("NONEDITIONABLE");
    expectWord("TRIGGER");
    unit.kind = UnitKind::Trigger;
    parseOwnerAndName(unit.owner, unit.name);
    parseTriggerHeader(unit);
    // The offset of the first token after the header, where the body's source starts.
    unit.bodyOffset = peek().offset;
    return unit;
}

Unit PlParser::parseCreate() {
    Unit unit;
    expectWord("CREATE");
    if (acceptWord("OR")) expectWord("REPLACE");
    if (!acceptWord("EDITIONABLE")) acceptWord("NONEDITIONABLE");
    if (isWord("PROCEDURE") || isWord("FUNCTION")) {
        // advance returns the keyword just consumed, which tells FUNCTION from PROCEDURE.
        bool isFunction = advance().isWord("FUNCTION");
        unit.kind = isFunction ? UnitKind::Function : UnitKind::Procedure;
        // The owner may prefix the name; the subprogram itself carries the plain name.
        std::size_t mark = pos_;
        std::string first = expectName();
        if (acceptOp(".")) unit.owner = first;
        else pos_ = mark;
        unit.sub = parseSubprogram(true);
        // The kind comes from the keyword read above, not from what parseSubprogram found.
        unit.sub->isFunction = isFunction;
        unit.invokerRights = unit.sub->invokerRights;
        unit.name = unit.sub->name;
        // A function needs a RETURN clause, and either kind needs a body; a bare declaration stops
        // here with an error.
        if (isFunction && unit.sub->returnRef.name.empty()) unexpected("return");
        if (!unit.sub->body) unexpected("IS AS");
    } else if (acceptWord("PACKAGE")) {
        bool body = acceptWord("BODY");
        unit.kind = body ? UnitKind::PackageBody : UnitKind::Package;
        parseOwnerAndName(unit.owner, unit.name);
        // Package options may come in any order; the loop ends at the first word that is none of
        // them.
        for (;;) {
            if (acceptWord("AUTHID")) {
                unit.invokerRights = acceptWord("CURRENT_USER");
                if (!unit.invokerRights) advance();
            } else if (acceptWord("ACCESSIBLE")) {
                expectWord("BY");
                skipParenthesized();
            } else if (isWord("DEFAULT") && isWord("COLLATION", 1)) {
                advance();
                advance();
                expectName();
            } else if (acceptWord("SHARING")) {
                expectOp("=");
                expectName();
            } else {
                break;
            }
        }
        if (!acceptWord("IS")) expectWord("AS");
        unit.packageDecls = parseDeclarations(!body);
        // Only a package body may have a BEGIN section, whose statements run until EXCEPTION or
        // END.
        if (body && acceptWord("BEGIN")) {
            unit.initBody = parseStatements({"EXCEPTION", "END"});
            if (acceptWord("EXCEPTION")) unit.initHandlers = parseHandlers();
        }
        expectWord("END");
        // The unit's name after END is optional and not checked against the unit's name.
        if (peek().is(sql::TokenKind::Identifier)) advance();
        expectOp(";");
    } else if (acceptWord("TRIGGER")) {
        unit.kind = UnitKind::Trigger;
        parseOwnerAndName(unit.owner, unit.name);
        parseTriggerHeader(unit);
        unit.bodyOffset = peek().offset;
        if (unit.compound) {
            parseCompoundBody(unit);
        } else {
            unit.block = parseBlock("");
            expectOp(";");
        }
    } else if (acceptWord("TYPE")) {
        parseTypeUnit(unit);
    } else {
        unexpected("PROCEDURE FUNCTION PACKAGE TRIGGER");
    }
    // Each branch must consume the whole text; anything left, such as a second statement, is an
    // error.
    if (!peek().is(sql::TokenKind::End)) unexpected("end-of-file");
    return unit;
}

// Reads name or owner.name; owner is left as it was when no dot follows.
void PlParser::parseOwnerAndName(std::string& owner, std::string& name) {
    name = expectName();
    if (acceptOp(".")) {
        owner = name;
        name = expectName();
    }
}

void PlParser::parseTriggerHeader(Unit& unit) {
    if (acceptWord("FOR")) {
        unit.compound = true;
        // FOR opens a compound trigger's header, so its timing is COMPOUND and no FOR EACH ROW is
        // read later.
        unit.triggerTiming = "COMPOUND";
    } else if (acceptWord("BEFORE")) unit.triggerTiming = "BEFORE";
    else if (acceptWord("AFTER")) unit.triggerTiming = "AFTER";
    else if (acceptWord("INSTEAD")) {
        expectWord("OF");
        unit.triggerTiming = "INSTEAD OF";
    } else {
        unexpected("BEFORE AFTER INSTEAD");
    }
    static const char* const systemEvents[] = {"CREATE", "ALTER", "DROP", "ANALYZE", "AUDIT", "NOAUDIT", "COMMENT",
                                               "DDL", "GRANT", "RENAME", "REVOKE", "TRUNCATE", "ASSOCIATE",
                                               "DISASSOCIATE", "LOGON", "LOGOFF", "STARTUP", "SHUTDOWN",
                                               "SERVERERROR", "SUSPEND", "DB_ROLE_CHANGE", "CLONE", "UNPLUG"};
    bool system = false;
    // Only the current word is tested: a system event word leads to the SCHEMA or DATABASE form,
    // anything else to DML events.
    for (const char* event : systemEvents) system = system || isWord(event);
    if (system) parseSystemTriggerEvents(unit);
    else parseDmlTriggerEvents(unit);
    if ((isWord("FORWARD") || isWord("REVERSE")) && isWord("CROSSEDITION", 1)) refuse("crossedition triggers");
    // The referenced triggers are checked when the trigger is stored: the parser knows no catalog.
    if (acceptWord("FOLLOWS") || acceptWord("PRECEDES")) {
        // The token just accepted tells FOLLOWS from PRECEDES, and one flag covers the whole list.
        unit.triggerPrecedes = tokens_[pos_ - 1].isWord("PRECEDES");
        do {
            std::string owner, name;
            parseOwnerAndName(owner, name);
            unit.triggerFollows.emplace_back(owner, name);
        } while (acceptOp(","));
    }
    if (!acceptWord("ENABLE")) acceptWord("DISABLE");
    // Where the description ends, before any WHEN, so the header text can be cut from the source.
    unit.descriptionEndOffset = peek().offset;
    if (acceptWord("WHEN")) {
        expectOp("(");
        int from = peek().offset;
        unit.whenCondition = parseExpression();
        // The condition's source is kept besides its parsed form, from its first token up to the
        // closing parenthesis.
        unit.whenClause = sourceBetween(from, peek().offset);
        expectOp(")");
    }
}

// INSERT | DELETE | UPDATE [OF columns] [OR ...] ON table [REFERENCING ...] [FOR EACH ROW]
void PlParser::parseDmlTriggerEvents(Unit& unit) {
    do {
        // Events are joined with " OR " in written order; example: INSERT OR UPDATE OF a, b gives
        // "INSERT OR UPDATE" with columns a and b.
        if (acceptWord("INSERT")) unit.triggerEvents += unit.triggerEvents.empty() ? "INSERT" : " OR INSERT";
        else if (acceptWord("DELETE")) unit.triggerEvents += unit.triggerEvents.empty() ? "DELETE" : " OR DELETE";
        else if (acceptWord("UPDATE")) {
            unit.triggerEvents += unit.triggerEvents.empty() ? "UPDATE" : " OR UPDATE";
            if (acceptWord("OF")) {
                do unit.triggerUpdateColumns.push_back(expectName());
                while (acceptOp(","));
            }
        } else {
            unexpected("INSERT UPDATE DELETE");
        }
    } while (acceptWord("OR"));
    expectWord("ON");
    parseOwnerAndName(unit.triggerTableOwner, unit.triggerTable);
    if (acceptWord("REFERENCING")) {
        int from = peek().offset;
        // Only REFERENCING's source text is kept; each OLD, NEW or PARENT alias is read and
        // dropped, with AS optional.
        while (isWord("OLD") || isWord("NEW") || isWord("PARENT")) {
            advance();
            acceptWord("AS");
            expectName();
        }
        unit.referencing = sourceBetween(from, peek().offset);
    }
    // In a compound trigger a FOR here is not read as FOR EACH ROW.
    if (!unit.compound && acceptWord("FOR")) {
        expectWord("EACH");
        expectWord("ROW");
        unit.forEachRow = true;
    }
}

// event [OR event ...] ON [schema.]SCHEMA | [PLUGGABLE] DATABASE
void PlParser::parseSystemTriggerEvents(Unit& unit) {
    do {
        // Once the first word was a system event, any name is accepted as a further event.
        const std::string event = expectName();
        unit.triggerEvents += unit.triggerEvents.empty() ? event : " OR " + event;
    } while (acceptWord("OR"));
    expectWord("ON");
    // PLUGGABLE is skipped, and DATABASE ends the header.
    acceptWord("PLUGGABLE");
    if (acceptWord("DATABASE")) {
        unit.triggerBase = "DATABASE";
        return;
    }
    // owner.SCHEMA sets triggerTableOwner, while a plain SCHEMA leaves it empty.
    if (!isWord("SCHEMA")) {
        unit.triggerTableOwner = expectName();
        expectOp(".");
    }
    expectWord("SCHEMA");
    unit.triggerBase = "SCHEMA";
}

} // namespace engine::plsql
