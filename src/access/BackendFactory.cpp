// Back end selection by connect string.
#include "access/BackendFactory.h"

#include "access/Environment.h"
#include "access/embedded/EmbeddedSession.h"
#include "access/oci/OciSession.h"
#include "platform/WindowsPath.h"

namespace dbaccess {

namespace {
const QString kEmbeddedPrefix = QStringLiteral("embedded:");
}

QString BackendFactory::embeddedPath(const QString& connectString) {
    const QString cs = connectString.trimmed();
    if (!cs.startsWith(kEmbeddedPrefix, Qt::CaseInsensitive))
        return QString();
    // A path may come upper-cased from the command language, as every value does: its folders
    // and file are found without regard to case, as all paths of the program are.
    const QString path = cs.mid(kEmbeddedPrefix.size());
    return path.isEmpty() ? path : platform::WindowsPath::fromEnvironment().toLocal(path);
}

std::unique_ptr<SessionBackend> BackendFactory::create(Environment& environment, const QString& connectString) {
    const QString resolved = environment.resolveAlias(connectString);
    const QString path = embeddedPath(resolved);
    if (!path.isEmpty())
        return std::make_unique<EmbeddedSession>(environment.embeddedServer(), path);
    return std::make_unique<OciSession>(environment, resolved);
}

} // namespace dbaccess
