// What the PL/SQL source browser reads: an owner's stored code by kind, and the text of one object.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace dbaccess {
class Session;
}

namespace sqltools {

class SourceBrowser {
public:
    // (object type, name) in type and name order. `namePrefix` is followed by "%". An empty
    // `textFilter` or "%" lists every object; any other lists the objects other than triggers
    // that hold a source line beginning with it (upper-cased; a leading "%" matches anywhere).
    static QList<QPair<QString, QString>> objects(dbaccess::Session& session, const QString& owner,
                                                  const QString& namePrefix, const QString& textFilter);
    // The object's lines without their line ends; a trigger as its CREATE OR REPLACE text.
    static QStringList source(dbaccess::Session& session, const QString& owner, const QString& name,
                              const QString& type);
};

} // namespace sqltools
