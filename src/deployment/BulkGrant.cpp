// One grant or revoke over an owner's objects: the typed values checked, the block chosen and run, its result.
#include "deployment/BulkGrant.h"

#include "access/OracleName.h"
#include "access/Query.h"
#include "workspace/TypedName.h"

#include <QRegularExpression>

namespace deployment {

namespace {

// Privilege words with commas and blanks, a column list in parentheses after one.
bool privilegeWords(const QString& rights) {
    // The whole text may hold only letters, underscores, blanks and commas, plus parenthesised
    // groups that also allow digits, $ and #; groups cannot nest, so "SELECT, UPDATE (A1, B$)"
    // passes and "SELECT;" does not.
    static const QRegularExpression pattern(QStringLiteral("^(?:[A-Za-z_ ,]|\\([A-Za-z0-9_$# ,]*\\))+$"));
    static const QRegularExpression word(QStringLiteral("[A-Za-z]"));
    // The second match requires at least one letter, so "()" or ", ," is refused even though the
    // pattern alone accepts it.
    return pattern.match(rights).hasMatch() && word.match(rights).hasMatch();
}

} // namespace

// The checks run as owner, then grantee, then rights, and the first one that fails supplies the
// message; filter and types go unchecked because run binds them.
QString BulkGrant::refusal(const Inputs& inputs, bool slovenian) {
    if (!dbaccess::isOracleName(inputs.owner))
        return workspace::typedNameRefusal(slovenian ? QStringLiteral("Lastnik") : QStringLiteral("Owner"), slovenian);
    if (!dbaccess::isOracleName(inputs.grantee))
        return workspace::typedNameRefusal(slovenian ? QStringLiteral("Uporabnik") : QStringLiteral("Grantee"), slovenian);
    if (!privilegeWords(inputs.rights))
        return slovenian ? QStringLiteral("Pravice so besede pravic, ločene z vejicami; seznam stolpcev stoji v oklepajih.")
                         : QStringLiteral("The rights must be privilege words separated by commas, with a column list in parentheses.");
    // An empty string means all three values passed.
    return {};
}

bool BulkGrant::ownObjects(const QString& owner, const QString& connectedUser) {
    // The typed owner, in the dictionary's form, must equal the connected user upper-cased.
    return dbaccess::dictionaryName(owner) == connectedUser.toUpper();
}

QString BulkGrant::withOwner(const QString& blockText, const QString& owner) {
    QString text = blockText;
    // Only the first "XXXXX" is replaced, and 5 is its length; a text without the marker comes
    // back unchanged.
    const qsizetype at = text.indexOf(QStringLiteral("XXXXX"));
    if (at >= 0)
        text.replace(at, 5, dbaccess::quotedName(dbaccess::dictionaryName(owner)));
    return text;
}

QString BulkGrant::run(dbaccess::Query& block, const Inputs& inputs) {
    using dbaccess::VariableType;
    // Clearing earlier variables first lets the same Query run again with a fresh set of binds.
    block.deleteVariables();
    block.declareVariable(QStringLiteral("vFilter"), VariableType::String);
    block.declareVariable(QStringLiteral("vAkcija"), VariableType::String);
    block.declareVariable(QStringLiteral("vUporabnik"), VariableType::String);
    block.declareVariable(QStringLiteral("vTip"), VariableType::String);
    block.declareVariable(QStringLiteral("vPravice"), VariableType::String);
    block.declareVariable(QStringLiteral("vLastnik"), VariableType::String);
    // vIzhod is the block's output, declared with room for 32767 characters.
    block.declareVariable(QStringLiteral("vIzhod"), VariableType::PlSqlString, 32767);
    block.setVariable(QStringLiteral("vFilter"), inputs.filter);
    block.setVariable(QStringLiteral("vAkcija"), inputs.revoke ? QStringLiteral("REVOKE") : QStringLiteral("GRANT"));
    block.setVariable(QStringLiteral("vUporabnik"), inputs.grantee);
    block.setVariable(QStringLiteral("vTip"), inputs.types);
    block.setVariable(QStringLiteral("vPravice"), inputs.rights);
    // The owner is bound in the dictionary's form, matching what withOwner splices in, while the
    // grantee is bound as typed.
    block.setVariable(QStringLiteral("vLastnik"), dbaccess::dictionaryName(inputs.owner));
    block.execute();
    // An exception from execute leaves before this read, so a returned text always comes from a
    // completed run.
    return block.getVariable(QStringLiteral("vIzhod")).toString();
}

QString BulkGrant::blockFailure(bool ownObjects, const QString& owner, const QString& serverMessage) {
    // The own-objects variant has one fixed text; the other names the owner as typed, followed by
    // the procedure name.
    const QString fixed = ownObjects ? QStringLiteral("NAPAKA PRI KLICANJU PROCEDURE ZA DODELJEVANJU PRAVIC!")
                                     : QStringLiteral("PROCEDURE ") + owner + QStringLiteral(".DODELIPRAVICE NE OBSTAJA !");
    return fixed + u'\n' + serverMessage;
}

QStringList BulkGrant::listed(const QString& result) {
    // Only trailing lines that are blank after trimming are dropped, while blank lines in the
    // middle stay; an empty result splits to [""] and so returns an empty list.
    QStringList lines = result.split(u'\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace deployment
