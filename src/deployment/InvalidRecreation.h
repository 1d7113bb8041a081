// The re-creation of an owner's invalid objects on an installation's database from their texts in the data dictionary.
#pragma once

#include "deployment/InvalidObjects.h"

#include <QString>

#include <functional>

namespace dbaccess {
class Session;
}

namespace deployment {

// The texts are read through `source` (the main session) and run on `target` (the second
// session, logged on as the owner). Both may be used from a worker thread, one object at a time.
class InvalidRecreation {
public:
    using Substitute = std::function<QString(const QString&)>;

    InvalidRecreation(dbaccess::Session& source, dbaccess::Session& target, Substitute substitute);

    // Re-creates the object; an object without a text (another type, or gone) is passed over and
    // gives false. Throws the server's error when the text fails.
    bool recreate(const QString& owner, const ObjectRef& object);

private:
    dbaccess::Session& source_;
    dbaccess::Session& target_;
    Substitute substitute_;
};

} // namespace deployment
