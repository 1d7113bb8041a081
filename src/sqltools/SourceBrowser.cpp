// What the PL/SQL source browser reads: an owner's stored code by kind, and the text of one object.
#include "sqltools/SourceBrowser.h"

#include "access/DataSet.h"
#include "sqltools/CompilableSource.h"
#include "sqltools/DictionaryRead.h"
#include "sqltools/SourceBrowserQueries.h"

#include <QRegularExpression>

namespace sqltools {

namespace {

// Reads the named column of the data set's current row as text; the name is given as a Latin-1
// literal.
QString text(const dbaccess::DataSet& dataSet, const char* field) {
    return dataSet.field(QString::fromLatin1(field)).asString();
}

} // namespace

QList<QPair<QString, QString>> SourceBrowser::objects(dbaccess::Session& session, const QString& owner,
                                                     const QString& namePrefix, const QString& textFilter) {
    // An empty filter or "%" becomes "ALL", which the statement's ":filter='ALL'" branch takes as
    // "list everything, triggers included". Any other filter is upper-cased and gets a trailing
    // "%", so "begin" becomes "BEGIN%" and is matched against upper(text). Typing "ALL" itself
    // becomes "ALL%", not the list-everything value.
    const QString filter = textFilter.isEmpty() || textFilter == QStringLiteral("%") ? QStringLiteral("ALL")
                                                                                    : textFilter.toUpper() + u'%';
    dbaccess::DataSet quObjekti(session);
    // An empty `namePrefix` becomes "%", which matches every name of the owner.
    openReadOnly(quObjekti, queries::sourceObjects(),
            {{QStringLiteral("upor"), owner}, {QStringLiteral("objekt"), namePrefix + u'%'}, {QStringLiteral("filter"), filter}});
    QList<QPair<QString, QString>> objects;
    // The isEmpty test guards the eof walk when the query returned no rows. Each row adds one
    // pair, in the order the statement sorts them.
    for (; !quObjekti.isEmpty() && !quObjekti.eof(); quObjekti.next())
        objects << qMakePair(text(quObjekti, "OBJECT_TYPE"), text(quObjekti, "OBJECT_NAME"));
    return objects;
}

QStringList SourceBrowser::source(dbaccess::Session& session, const QString& owner, const QString& name,
                                  const QString& type) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    // A trigger's text is not read line by line from all_source. triggerText rebuilds it from the
    // all_triggers columns, and a DISABLED status is passed as a flag.
    if (type == QStringLiteral("TRIGGER")) {
        dbaccess::DataSet quTrigger(session);
        openReadOnly(quTrigger, queries::triggerOfOwner(), {{QStringLiteral("upor"), owner}, {QStringLiteral("objekt"), name}});
        // When the owner has no trigger of that name, the result is an empty list.
        if (quTrigger.isEmpty())
            return {};
        // The regular expression tries "\r\n" before its single-character alternatives, so a CR LF
        // pair gives one break, not two.
        QStringList lines = triggerText(text(quTrigger, "OWNER"), text(quTrigger, "TABLE_OWNER"),
                                        text(quTrigger, "DESCRIPTION"), text(quTrigger, "WHEN_CLAUSE"),
                                        text(quTrigger, "TRIGGER_BODY"), text(quTrigger, "STATUS") == QStringLiteral("DISABLED"))
                                .split(lineEnd);
        // A text that ends with a line end leaves an empty last piece, which is dropped. An empty
        // text splits to one empty line, and that line is kept.
        if (lines.size() > 1 && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    dbaccess::DataSet quSource(session);
    // Any other kind is read from all_source, one row per stored line, in line order.
    openReadOnly(quSource, queries::objectSource(),
            {{QStringLiteral("upor"), owner}, {QStringLiteral("objekt"), name}, {QStringLiteral("tip"), type}});
    QStringList lines;
    for (; !quSource.isEmpty() && !quSource.eof(); quSource.next()) {
        QString line = text(quSource, "TEXT");
        // Each stored line ends with its own line end; a line holds one line of the text.
        if (line.endsWith(u'\n'))
            line.chop(1);
        // A CR before the LF goes too, so "end;\r\n" becomes "end;". A line that ends in a CR
        // alone also loses it.
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines << line;
    }
    return lines;
}

} // namespace sqltools
