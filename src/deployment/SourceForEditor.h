// An invalid object's text as a script for the PL/SQL editor: read on a worker, written to a file
// the editor opens.
#pragma once

#include "deployment/InvalidObjects.h"

#include <QString>

namespace dbaccess {
class Session;
}

namespace deployment {

class SourceForEditor {
public:
    // The CREATE OR REPLACE text of the object under its owner's name, ended by a "/" line, as
    // the editor compiles it block by block; empty for an object without a stored text. Throws
    // the server's error. Runs on a worker: it reads the dictionary.
    static QString script(dbaccess::Session& session, const ObjectRef& object);
    // `ddl` with `"OWNER".` put before the object's name on its first line, unless the name is
    // qualified already.
    static QString qualified(const QString& ddl, const ObjectRef& object);
    // A file in the temporary folder named after the object; empty when it cannot be written.
    static QString writeFile(const ObjectRef& object, const QString& script);
};

} // namespace deployment
