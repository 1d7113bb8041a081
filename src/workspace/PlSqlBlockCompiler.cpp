// The PL/SQL editor's block compiler: splitting, placing, running and error lookup.
#include "workspace/PlSqlBlockCompiler.h"

#include "access/Query.h"
#include "access/SqlTokenizer.h"
#include "platform/TrimText.h"
#include "workspace/TextLines.h"
#include "workspace/Workspace.h"
#include "workspace/WorkspaceQueries.h"

namespace workspace {

namespace {

using dbaccess::SqlToken;

// The line (from 0) of the block text that holds `offset`.
int lineAt(const QString& text, qsizetype offset) {
    // Block lines end in CR LF, so counting '\n' before the offset gives the line: an offset on
    // the block's third line has two before it and gives 2.
    return static_cast<int>(QStringView(text).left(offset).count(u'\n'));
}

// A quoted name keeps its case without the quotes, "MyPkg" in quotes giving MyPkg; an unquoted one
// is upper-cased, my_pkg giving MY_PKG.
QString nameOf(const QString& text, const SqlToken& token) {
    const QString written = token.in(text).toString();
    if (token.kind == SqlToken::Kind::QuotedName)
        return written.mid(1, written.size() - 2);
    return written.toUpper();
}

bool isName(const SqlToken& token) {
    return token.kind == SqlToken::Kind::Word || token.kind == SqlToken::Kind::QuotedName;
}

} // namespace

PlSqlBlockCompiler::PlSqlBlockCompiler(Workspace& main) : main_(main) {}

bool PlSqlBlockCompiler::isBlank(const QString& line) {
    return platform::trimmed(line).isEmpty();
}

// Only a "/" in the first column ends a block; " /" with a leading blank is ordinary text.
bool PlSqlBlockCompiler::isSeparator(const QString& line) {
    return line.startsWith(u'/') && !line.startsWith(QStringLiteral("/*"));
}

void PlSqlBlockCompiler::translate(TextLines& lines) const {
    lines.setText(main_.zamenjave(lines.text(), QStringLiteral("SKRIPTA")));
}

std::vector<PlSqlBlock> PlSqlBlockCompiler::splitBlocks(const TextLines& lines) const {
    std::vector<PlSqlBlock> blocks;
    const int count = lines.lineCount();
    int nonBlankAbove = 0;
    int line = 0;
    while (line < count) {
        PlSqlBlock block;
        block.firstLine = line;
        block.blockOffset = nonBlankAbove;
        for (; line < count; ++line) {
            const QString text = lines.lineText(line);
            if (isSeparator(text)) {
                ++line;
                ++nonBlankAbove;   // the separator itself is a non-blank line of the editor
                break;
            }
            if (isBlank(text))
                continue;
            block.text += text + QStringLiteral("\r\n");
            ++block.lineCount;
            ++nonBlankAbove;
        }
        // Two separators in a row give an empty block, which is dropped, though its separator was
        // still counted in nonBlankAbove.
        if (block.lineCount == 0)
            continue;
        // The header is read from the text as runBlock will send it, and its owner defaults to the
        // connected user.
        block.text = main_.f_venPodpicje(block.text);
        readHeader(block, main_.connUser);
        blocks.push_back(block);
    }
    return blocks;
}

// `i` walks the tokens as words are accepted; any early return leaves name empty, so runBlock only
// executes the block and looks up no errors.
void PlSqlBlockCompiler::readHeader(PlSqlBlock& block, const QString& defaultOwner) {
    const QString& text = block.text;
    const std::vector<SqlToken> tokens = dbaccess::SqlTokenizer::tokenize(text);
    std::size_t i = 0;
    auto word = [&](const char* w) { return i < tokens.size() && tokens[i].isWord(text, QLatin1StringView(w)); };
    auto accept = [&](const char* w) {
        if (!word(w))
            return false;
        ++i;
        return true;
    };

    bool alter = false;
    if (accept("CREATE")) {
        // "CREATE OR" without REPLACE is not a header this reads.
        if (accept("OR") && !accept("REPLACE"))
            return;
        if (!accept("EDITIONABLE"))
            accept("NONEDITIONABLE");
        if (accept("NO")) {
            if (!accept("FORCE"))
                return;
        } else {
            accept("FORCE");
        }
    } else if (accept("ALTER")) {
        alter = true;
    } else {
        return;
    }
    if (i >= tokens.size())
        return;
    // The kind word's offset is kept for lineOffset below.
    const qsizetype kindAt = tokens[i].begin;
    QString type = tokens[i].in(text).toString().toUpper();
    if (word("PACKAGE") || word("TYPE")) {
        ++i;
        if (accept("BODY"))
            type += QStringLiteral(" BODY");
    } else if (word("PROCEDURE") || word("FUNCTION") || word("VIEW")) {
        ++i;
    } else if (word("TRIGGER")) {
        ++i;
        // Only CREATE TRIGGER marks a trigger, so ALTER TRIGGER keeps lineOffset 0.
        block.trigger = !alter;
    } else {
        return;
    }
    if (i >= tokens.size() || !isName(tokens[i]))
        return;
    QString owner = defaultOwner;
    QString name = nameOf(text, tokens[i++]);
    // "scott.emp_pkg" gives owner SCOTT and name EMP_PKG; without a dot the default owner stays.
    if (i + 1 < tokens.size() && tokens[i].isSymbol(text, u'.') && isName(tokens[i + 1])) {
        owner = name;
        name = nameOf(text, tokens[i + 1]);
        i += 2;
    }
    if (alter) {
        // Only a compile changes the unit's errors; ALTER TRIGGER ... ENABLE leaves them.
        while (i < tokens.size() && !tokens[i].isWord(text, QLatin1StringView("COMPILE")))
            ++i;
        if (i == tokens.size())
            return;
        // COMPILE alone (or COMPILE PACKAGE) compiles a package or type with its body.
        const bool part = i + 1 < tokens.size()
            && (tokens[i + 1].isWord(text, QLatin1StringView("BODY"))
                || tokens[i + 1].isWord(text, QLatin1StringView("SPECIFICATION")));
        if ((type == QStringLiteral("PACKAGE") || type == QStringLiteral("TYPE")) && !part)
            type += u'%';
        else if (i + 1 < tokens.size() && tokens[i + 1].isWord(text, QLatin1StringView("BODY")))
            type += QStringLiteral(" BODY");
    }
    block.owner = owner;
    block.name = name;
    block.type = type;
    // Example: "CREATE OR REPLACE" on one line and "PACKAGE X" on the next gives lineOffset 1.
    block.lineOffset = alter ? 0 : lineAt(text, kindAt);
    if (!block.trigger)
        return;
    // A trigger's lines count from its body, which DECLARE or BEGIN opens.
    block.lineOffset = 0;
    // The search starts after the name; a trigger with no DECLARE or BEGIN keeps lineOffset 0.
    for (; i < tokens.size(); ++i) {
        if (tokens[i].isWord(text, QLatin1StringView("DECLARE")) || tokens[i].isWord(text, QLatin1StringView("BEGIN"))) {
            block.lineOffset = lineAt(text, tokens[i].begin);
            break;
        }
    }
}

// The server's time is read before the block runs so that it can be bound as TrenCas in the error
// query; each failure returns at once with what is known so far.
PlSqlBlockCompiler::BlockRun PlSqlBlockCompiler::runBlock(dbaccess::Session& session, const PlSqlBlock& block) {
    BlockRun run;
    QDateTime start;
    if (!block.name.isEmpty()) {
        try {
            dbaccess::Query quGetTime(session);
            quGetTime.setSqlText(queries::serverTime());
            quGetTime.execute();
            start = quGetTime.field(QStringLiteral("CAS")).asDateTime();
            quGetTime.close();
        } catch (const dbaccess::OracleError& error) {
            // When the time cannot be read the block is not executed at all.
            run.lookupFailed = error;
            return run;
        }
    }

    try {
        dbaccess::Query quDyn(session);
        quDyn.setSqlText(block.text);
        quDyn.execute();
    } catch (const dbaccess::OracleError& error) {
        run.rejected = error;
        return run;
    }
    // A block naming no unit has nothing to look up.
    if (block.name.isEmpty())
        return run;

    try {
        dbaccess::Query quError(session);
        quError.setSqlText(queries::compileErrors());
        quError.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
        quError.declareVariable(QStringLiteral("ime"), dbaccess::VariableType::String);
        quError.declareVariable(QStringLiteral("tip"), dbaccess::VariableType::String);
        quError.declareVariable(QStringLiteral("TrenCas"), dbaccess::VariableType::Date);
        quError.setVariable(QStringLiteral("tip"), block.type);
        // The owner is upper-cased here; the name is used as nameOf gave it, so a quoted name
        // keeps its case.
        quError.setVariable(QStringLiteral("upor"), block.owner.toUpper());
        quError.setVariable(QStringLiteral("ime"), block.name);
        quError.setVariable(QStringLiteral("TrenCas"), start);
        quError.execute();
        if (quError.eof())
            return run;
        // The newest version of the unit only: errors of an older compile of it are gone
        // anyway, and another unit of the same name has a time of its own.
        const QString firstName = quError.field(QStringLiteral("OBJECT")).asString();
        const QDateTime firstTime = quError.field(QStringLiteral("LAST_DDL_TIME")).asDateTime();
        // Collection stops at the first row whose OBJECT or LAST_DDL_TIME differs from the first
        // row's.
        for (; !quError.eof(); quError.next()) {
            if (quError.field(QStringLiteral("OBJECT")).asString() != firstName
                || quError.field(QStringLiteral("LAST_DDL_TIME")).asDateTime() != firstTime)
                break;
            ErrorRow row;
            row.name = firstName;
            row.line = static_cast<int>(quError.field(QStringLiteral("LINE")).asInteger());
            row.position = static_cast<int>(quError.field(QStringLiteral("POSITION")).asInteger());
            row.text = quError.field(QStringLiteral("TEXT")).asString();
            run.rows.push_back(row);
        }
        quError.close();
    } catch (const dbaccess::OracleError& error) {
        run.lookupFailed = error;
    }
    return run;
}

// errors_ lives until start(), so the kMostErrors limit counts the rows of every block of the
// compile, and later rows are dropped.
void PlSqlBlockCompiler::addErrors(const PlSqlBlock& block, const std::vector<ErrorRow>& rows) {
    for (const ErrorRow& row : rows) {
        if (static_cast<int>(errors_.size()) >= kMostErrors)
            return;
        errors_.push_back(TNapake{row.name, block.vrstaOf(row.line), row.position, row.text});
    }
}

int PlSqlBlockCompiler::lineOfVrsta(const TextLines& lines, int vrsta) {
    int seen = 0;
    for (int line = 0; line < lines.lineCount(); ++line) {
        if (!isBlank(lines.lineText(line)) && ++seen == vrsta)
            return line;
    }
    return -1;
}

} // namespace workspace
