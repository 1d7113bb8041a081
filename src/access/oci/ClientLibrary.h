// The Oracle client library loaded at run time: its entry points and the environment every session shares.
#pragma once

#include "access/oci/OciApi.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace dbaccess::oci {

class ClientLibrary {
public:
    // Where a client is looked for besides the loader's own search path.
    struct Places {
        QString programFolder;
        QString oracleHome;
        QStringList instantClientFolders;
        // The program's folder, $ORACLE_HOME and the folders Instant Client is usually put in
        // (newest version first).
        static Places ofThisSystem();
    };

    // The names a client library goes by: unversioned (a full client, or a link made by hand)
    // and as each Instant Client release ships it.
    static const QStringList& libraryNames();

    // Loads the library and creates a threaded environment that talks AL32UTF8. `ociDll` is the
    // path of an "OCIDLL=" argument, or empty to search (candidates()). A library found in a
    // folder has the libraries it needs from that folder loaded first, by full path, so that a
    // client unpacked anywhere loads without LD_LIBRARY_PATH. Throws OracleError
    // "Initialization error: ..." naming each file tried and why it failed.
    static std::shared_ptr<ClientLibrary> load(const QString& ociDll);
    static std::shared_ptr<ClientLibrary> load(const QString& ociDll, const Places& places);

    // The files load() tries, in order: the given path alone; otherwise each name in the
    // program's folder, each name through the loader's search (bare names), then each name in
    // $ORACLE_HOME/lib and in the Instant Client folders. Files in folders are listed only where
    // they exist.
    static QStringList candidates(const QString& ociDll, const Places& places);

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
