// One block of the PL/SQL editor's text as the compiler sends it, with what places its errors.
#pragma once

#include <QString>

#include <algorithm>

namespace workspace {

struct PlSqlBlock {
    int firstLine = 0;     // editor line (from 0) where the block begins
    QString text;          // its non-blank lines, each followed by CR LF
    int lineCount = 0;     // its non-blank lines
    // Non-blank editor lines above the block (separator lines count): the editor line of the
    // block's first line is blockOffset + 1, counted in non-blank lines.
    int blockOffset = 0;
    // Block lines before the line the server counts as the unit's first: the kind word's line,
    // or for a trigger the line where its body opens (DECLARE or BEGIN).
    int lineOffset = 0;
    bool trigger = false;
    // The stored unit the block creates or compiles; an empty name when it names none.
    QString owner;
    QString name;
    QString type;   // as ALL_ERRORS names it; "PACKAGE%" for a package compiled with its body

    // The editor's non-blank line (from 1) of a line the server reports for this block's unit;
    // a row about the unit as a whole (line 0, as a view's) points at the unit's first line.
    int vrstaOf(int serverLine) const { return blockOffset + lineOffset + std::max(serverLine, 1); }
};

} // namespace workspace
