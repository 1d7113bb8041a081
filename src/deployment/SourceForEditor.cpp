// An invalid object's text as a script for the PL/SQL editor.
#include "deployment/SourceForEditor.h"

#include "access/OracleName.h"
#include "deployment/ObjectDdl.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QRegularExpression>

namespace deployment {

QString SourceForEditor::script(dbaccess::Session& session, const ObjectRef& object) {
    const QString ddl = ObjectDdl::buildObjectDdl(session, object.owner, object.name, object.type);
    if (ddl.isEmpty())
        return {};
    QString text = qualified(ddl, object);
    while (text.endsWith(u'\n') || text.endsWith(u'\r') || text.endsWith(u' '))
        text.chop(1);
    return text + QStringLiteral("\r\n/\r\n");
}

QString SourceForEditor::qualified(const QString& ddl, const ObjectRef& object) {
    // CREATE OR REPLACE, the kind, then the name as the dictionary's text writes it.
    static const QRegularExpression head(
        QStringLiteral("^(\\s*CREATE\\s+OR\\s+REPLACE\\s+(?:PACKAGE\\s+BODY|TYPE\\s+BODY|PACKAGE|PROCEDURE|FUNCTION|"
                       "TRIGGER|TYPE|VIEW)\\s+)(\"[^\"]+\"|[A-Za-z][A-Za-z0-9_$#]*)(\\s*\\.)?"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = head.match(ddl);
    if (!match.hasMatch() || match.capturedLength(3) > 0)
        return ddl;
    return ddl.left(match.capturedEnd(1)) + dbaccess::quotedName(object.owner) + u'.' + ddl.mid(match.capturedEnd(1));
}

QString SourceForEditor::writeFile(const ObjectRef& object, const QString& script) {
    QString name = object.owner + u'.' + object.name + u'.' + QString(object.type).replace(u' ', u'_');
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.$#-]"));
    name.replace(unsafe, QStringLiteral("_"));
    const QString path = QDir::temp().filePath(QStringLiteral("kalvendo-") + name + QStringLiteral(".sql"));
    // UTF-8 with its mark: the editor reads any text that way, whatever it holds.
    return platform::TextFile::writeText(path, script, platform::TextEncoding::Utf8Bom) ? path : QString();
}

} // namespace deployment
