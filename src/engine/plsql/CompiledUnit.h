// A unit after checking: a tree of its own with every name bound (the parser's tree stays as it
// was), its frame layout, its embedded SQL compiled, the names it offers to other units and what
// it depends on. Built once by the checker and only read from then on, it is shared as
// shared_ptr<const CompiledUnit> by every session and call that runs it; a change of what it
// depends on makes a new unit, never a changed one. What a run keeps (variables, package state,
// open cursors, statements compiled again after DDL) lives in the session.
#pragma once

#include "engine/plsql/PlAst.h"
#include "engine/plsql/SourcePosition.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine::plsql {

// What a name declared in PL/SQL stands for.
struct Symbol {
    enum class Kind { Variable, Cursor, Exception, Subprograms, Type } kind = Kind::Variable;
    int level = 0;            // static nesting level of the frame that holds the slot
    int slot = -1;
    PlType type;
    bool readOnly = false;    // constants, IN parameters, FOR loop indexes
    // A variable whose declaration (or whose cursor FOR loop's query) did not check: every use
    // is an error of its own instead of an undeclared name.
    enum class Broken { No, Declaration, LoopIndex } broken = Broken::No;
    bool correlation = false; // a trigger's :NEW or :OLD row
    const CursorDecl* cursor = nullptr;
    const ExceptionDecl* exception = nullptr;
    std::vector<const Subprogram*> subs;
    const TypeDecl* typeDecl = nullptr;
};

struct CompiledUnit {
    Unit unit;
    std::string owner;
    std::string name;
    std::int64_t objectId = 0;
    std::string source;
    int frameSize = 0;                          // package state or the anonymous block's frame
    std::shared_ptr<const CompiledUnit> header;   // the package header a body belongs to
    // Definer's rights unless the unit (or, for a body, its header) says AUTHID CURRENT_USER.
    bool runsWithOwnerRights() const {
        return unit.kind != UnitKind::Anonymous && !unit.invokerRights && !(header && header->unit.invokerRights);
    }
    std::map<const Subprogram*, const Subprogram*> implementations;  // member declared in the header -> its body
    std::map<std::string, Symbol> publicNames;  // packages: what other units may use
    std::set<std::int64_t> dependencies;        // OBJ# of tables, views, units it references
    bool hasState = false;                      // packages with variables or cursors
    // Package headers whose cursors this unit opens: their declarations must outlive this unit.
    std::vector<std::shared_ptr<const CompiledUnit>> cursorPackages;
    int newRowSlot = -1;                        // triggers: the slots of the NEW and OLD records
    int oldRowSlot = -1;

    std::string qualifiedName() const { return owner + "." + name; }
    // The name the ORA-06512 stack shows ("" for anonymous blocks: "at line n").
    std::string stackName() const { return unit.kind == UnitKind::Anonymous ? std::string() : qualifiedName(); }
    // The line a stack shows for a line of the source: a trigger's count from its body's DECLARE or BEGIN.
    int stackLine(int sourceLine) const {
        if (unit.kind != UnitKind::Trigger) return sourceLine;
        int bodyLine = 1, bodyColumn = 1;
        lineColumnOf(source, unit.bodyOffset, bodyLine, bodyColumn);
        return std::max(1, sourceLine - bodyLine + 1);
    }
};

} // namespace engine::plsql
