// Compiles the PL/SQL editor's text block by block and collects the compile errors of the units the blocks change.
#pragma once

#include "access/OracleError.h"
#include "workspace/PlSqlBlock.h"
#include "workspace/TNapake.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace dbaccess {
class Session;
}

namespace workspace {

class TextLines;
class Workspace;

// The text is a script: blocks separated by lines whose first character is "/" (a line that
// opens a "/*" comment is none). Blank lines are never sent, so the server counts a unit's lines
// in non-blank lines, and so does the error list: an error's `vrsta` is the editor's non-blank
// line it stands on. Runs one block at a time on a given session, on whatever thread the caller
// chooses; the list of errors is kept here for the whole compile.
class PlSqlBlockCompiler {
public:
    static constexpr int kMostErrors = 100;

    explicit PlSqlBlockCompiler(Workspace& main);

    // The text with the installation's owners in place of the application's (kind "SKRIPTA").
    void translate(TextLines& lines) const;

    // Every block of the text in order; a block of blank lines only is left out.
    std::vector<PlSqlBlock> splitBlocks(const TextLines& lines) const;

    // One row of ALL_ERRORS of the block's unit.
    struct ErrorRow {
        QString name;
        int line = 0;
        int position = 0;
        QString text;
    };
    struct BlockRun {
        std::optional<dbaccess::OracleError> rejected;       // the server refused the block
        std::optional<dbaccess::OracleError> lookupFailed;   // the time or the error query failed
        std::vector<ErrorRow> rows;                          // the compile errors of its unit
    };
    // Reads the server's time, executes the block and reads the errors its unit has since then.
    // A block that names no stored unit is only executed.
    static BlockRun runBlock(dbaccess::Session& session, const PlSqlBlock& block);

    // Empties the list for a new compile.
    void start() { errors_.clear(); }
    // Adds a block's errors after those of the blocks before it, up to kMostErrors in all.
    void addErrors(const PlSqlBlock& block, const std::vector<ErrorRow>& rows);
    const std::vector<TNapake>& errors() const { return errors_; }

    // The editor line (from 0) that is the vrsta-th non-blank line; -1 when there are fewer.
    static int lineOfVrsta(const TextLines& lines, int vrsta);

    // A line the compiler leaves out: empty once blanks and control characters are trimmed.
    static bool isBlank(const QString& line);
    // A line that ends a block.
    static bool isSeparator(const QString& line);

    // Reads the unit a block creates or compiles from its header into `block`:
    // CREATE [OR REPLACE] [EDITIONABLE|NONEDITIONABLE] [[NO] FORCE] kind [owner.]name, or
    // ALTER kind [owner.]name COMPILE; the owner defaults to `defaultOwner`.
    static void readHeader(PlSqlBlock& block, const QString& defaultOwner);

private:
    Workspace& main_;
    std::vector<TNapake> errors_;
};

} // namespace workspace
