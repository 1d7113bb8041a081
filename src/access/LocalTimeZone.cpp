#include "access/LocalTimeZone.h"

#include <QByteArray>
#include <QtGlobal>

namespace dbaccess {

void nameLocalTimeZone() {
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
}

} // namespace dbaccess
