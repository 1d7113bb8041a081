// InvalidRecreation: an object's text read on one session, put into the installation's names and run on the other.
#include "deployment/InvalidRecreation.h"

#include "access/Query.h"
#include "deployment/ObjectDdl.h"

namespace deployment {

InvalidRecreation::InvalidRecreation(dbaccess::Session& source, dbaccess::Session& target, Substitute substitute)
    : source_(source), target_(target), substitute_(std::move(substitute)) {}

bool InvalidRecreation::recreate(const QString& owner, const ObjectRef& object) {
    const QString text = ObjectDdl::buildObjectDdl(source_, owner, object.name, object.type);
    if (text.isEmpty())
        return false;
    dbaccess::Query quPrevediTmp(target_);
    quPrevediTmp.setSqlText(substitute_ ? substitute_(text) : text);
    quPrevediTmp.execute();
    return true;
}

} // namespace deployment
