// The Oracle client library loaded at run time: its entry points and the environment every session shares.
#pragma once

#include "access/oci/OciApi.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace dbaccess::oci {

class ClientLibrary {
public:
    // Loads the library and creates a threaded environment that talks AL32UTF8. `ociDll` is the
    // path of an "OCIDLL=" argument, or empty to search the usual places (candidates()).
    // Throws OracleError "Initialization error: ..." naming each file tried and why it failed.
    static std::shared_ptr<ClientLibrary> load(const QString& ociDll);

    // The files load() tries, in order: the given path alone; otherwise libclntsh.so through the
    // system's library search, then $ORACLE_HOME/lib, then the usual Instant Client folders.
    static QStringList candidates(const QString& ociDll);

    ~ClientLibrary();
    ClientLibrary(const ClientLibrary&) = delete;
    ClientLibrary& operator=(const ClientLibrary&) = delete;

    const Functions& api() const { return api_; }
    OCIEnv* environment() const { return env_; }
    const QString& fileName() const { return fileName_; }

private:
    ClientLibrary(QString fileName, const Functions& api, OCIEnv* env);

    QString fileName_;
    Functions api_;
    OCIEnv* env_;
};

} // namespace dbaccess::oci
