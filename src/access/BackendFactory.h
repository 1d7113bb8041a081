// The one place that reads a connect string and picks the back end that serves it.
#pragma once

#include "access/SessionBackend.h"

#include <memory>

namespace dbaccess {

class Environment;

class BackendFactory {
public:
    // Resolves a net service name through the environment's aliases first.
    static std::unique_ptr<SessionBackend> create(Environment& environment, const QString& connectString);
    // The database file of an `embedded:PATH` connect string, or an empty text for any other.
    static QString embeddedPath(const QString& connectString);
};

} // namespace dbaccess
