// Finding, loading and checking the Oracle client library, and creating its environment.
#include "access/oci/ClientLibrary.h"

#include "access/OracleError.h"
#include "access/oci/ElfDependencies.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <dlfcn.h>

#include <optional>

namespace dbaccess::oci {

namespace {

// Where Instant Client is usually unpacked (zip) or installed (packages), newest version first.
QStringList instantClientFolders() {
    const struct {
        const char* parent;
        const char* pattern;
        const char* below;
    } places[] = {
        {"/opt/oracle", "instantclient*", ""},
        {"/opt", "instantclient*", ""},
        {"/usr/local/lib", "instantclient*", ""},
        {"/usr/lib/oracle", "*", "client64/lib"},
    };
    QStringList folders;
    for (const auto& place : places) {
        QDir parent(QString::fromLatin1(place.parent));
        const QStringList found = parent.entryList({QString::fromLatin1(place.pattern)}, QDir::Dirs | QDir::NoDotAndDotDot,
                                                   QDir::Name | QDir::Reversed);
        for (const QString& name : found)
            folders << QDir(parent.filePath(name)).filePath(QString::fromLatin1(place.below));
    }
    return folders;
}

// A library in a folder, not a bare name for the loader's search.
bool inFolder(const QString& file) {
    return file.contains(QLatin1Char('/'));
}

// Loads, deepest first, the libraries `file` needs that lie in its own folder, so that the loader
// finds them already loaded when it resolves `file`'s own needs. A dependency that fails to load
// here is left for the loader to report with the library itself.
void loadNeighbours(const QString& file, QSet<QString>& seen) {
    const QDir folder = QFileInfo(file).absoluteDir();
    for (const QString& name : neededLibraries(file)) {
        const QString neighbour = folder.filePath(name);
        if (seen.contains(neighbour) || !QFileInfo::exists(neighbour))
            continue;
        seen.insert(neighbour);
        loadNeighbours(neighbour, seen);
        dlopen(QFile::encodeName(neighbour).constData(), RTLD_NOW | RTLD_LOCAL);
        dlerror();
    }
}

// The loader's reason, without the file name it repeats in front.
QString loaderReason(const QString& file) {
    const char* text = dlerror();
    QString reason = text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown reason");
    const QString prefix = file + QStringLiteral(": ");
    if (reason.startsWith(prefix))
        reason.remove(0, prefix.size());
    return reason;
}

// What the loader says of a file it cannot open; said of another file, a library it needs is missing.
const QString kCannotOpen = QStringLiteral("cannot open shared object file");

QString missingDependencyHint(const QString& reason) {
    if (reason.startsWith(kCannotOpen) || !reason.contains(kCannotOpen))
        return QString();
    return QStringLiteral("; a library it needs is missing: add the folder that holds it to LD_LIBRARY_PATH, or run "
                          "ldconfig for that folder");
}

template <class Pointer>
bool resolve(void* handle, const char* name, Pointer& slot, QString& missing) {
    slot = reinterpret_cast<Pointer>(dlsym(handle, name));
    if (!slot && missing.isEmpty())
        missing = QString::fromLatin1(name);
    return slot != nullptr;
}

// Every entry point the back end calls, or the name of the first one the library lacks.
std::optional<Functions> resolveAll(void* handle, QString& missing) {
    Functions f;
    resolve(handle, "OCIEnvNlsCreate", f.envNlsCreate, missing);
    resolve(handle, "OCIHandleAlloc", f.handleAlloc, missing);
    resolve(handle, "OCIHandleFree", f.handleFree, missing);
    resolve(handle, "OCIDescriptorAlloc", f.descriptorAlloc, missing);
    resolve(handle, "OCIDescriptorFree", f.descriptorFree, missing);
    resolve(handle, "OCIAttrSet", f.attrSet, missing);
    resolve(handle, "OCIAttrGet", f.attrGet, missing);
    resolve(handle, "OCIParamGet", f.paramGet, missing);
    resolve(handle, "OCIErrorGet", f.errorGet, missing);
    resolve(handle, "OCIServerAttach", f.serverAttach, missing);
    resolve(handle, "OCIServerDetach", f.serverDetach, missing);
    resolve(handle, "OCISessionBegin", f.sessionBegin, missing);
    resolve(handle, "OCISessionEnd", f.sessionEnd, missing);
    resolve(handle, "OCIStmtPrepare2", f.stmtPrepare2, missing);
    resolve(handle, "OCIStmtRelease", f.stmtRelease, missing);
    resolve(handle, "OCIStmtGetBindInfo", f.stmtGetBindInfo, missing);
    resolve(handle, "OCIBindByName", f.bindByName, missing);
    resolve(handle, "OCIBindDynamic", f.bindDynamic, missing);
    resolve(handle, "OCIDefineByPos", f.defineByPos, missing);
    resolve(handle, "OCIDefineDynamic", f.defineDynamic, missing);
    resolve(handle, "OCIStmtExecute", f.stmtExecute, missing);
    resolve(handle, "OCIStmtFetch2", f.stmtFetch2, missing);
    resolve(handle, "OCITransCommit", f.transCommit, missing);
    resolve(handle, "OCITransRollback", f.transRollback, missing);
    resolve(handle, "OCIBreak", f.breakCall, missing);
    resolve(handle, "OCILobFileOpen", f.lobFileOpen, missing);
    resolve(handle, "OCILobFileClose", f.lobFileClose, missing);
    resolve(handle, "OCILobRead2", f.lobRead2, missing);
    if (!missing.isEmpty())
        return std::nullopt;
    return f;
}

[[noreturn]] void initializationError(const QString& what) {
    throw OracleError(0, QStringLiteral("Initialization error: ") + what);
}

} // namespace

const QStringList& ClientLibrary::libraryNames() {
    static const QStringList names{
        QStringLiteral("libclntsh.so"),      QStringLiteral("libclntsh.so.23.1"), QStringLiteral("libclntsh.so.21.1"),
        QStringLiteral("libclntsh.so.19.1"), QStringLiteral("libclntsh.so.18.1"), QStringLiteral("libclntsh.so.12.1"),
        QStringLiteral("libclntsh.so.11.1"),
    };
    return names;
}

ClientLibrary::Places ClientLibrary::Places::ofThisSystem() {
    Places places;
    places.programFolder = platform::ProgramFolder::path();
    places.oracleHome = qEnvironmentVariable("ORACLE_HOME");
    places.instantClientFolders = dbaccess::oci::instantClientFolders();
    return places;
}

QStringList ClientLibrary::candidates(const QString& ociDll, const Places& places) {
    if (!ociDll.trimmed().isEmpty())
        return {ociDll.trimmed()};
    QStringList files;
    auto inside = [&files](const QString& folder) {
        if (folder.isEmpty())
            return;
        for (const QString& name : libraryNames()) {
            const QString file = QDir(folder).filePath(name);
            if (QFileInfo::exists(file) && !files.contains(file))
                files << file;
        }
    };
    inside(places.programFolder);
    files << libraryNames();
    if (!places.oracleHome.isEmpty())
        inside(QDir(places.oracleHome).filePath(QStringLiteral("lib")));
    for (const QString& folder : places.instantClientFolders)
        inside(folder);
    return files;
}

std::shared_ptr<ClientLibrary> ClientLibrary::load(const QString& ociDll) {
    return load(ociDll, ociDll.trimmed().isEmpty() ? Places::ofThisSystem() : Places());
}

std::shared_ptr<ClientLibrary> ClientLibrary::load(const QString& ociDll, const Places& places) {
    QStringList failures;
    QStringList notFound;   // bare names the loader's search did not find
    QSet<QString> loadedNeighbours;
    for (const QString& file : candidates(ociDll, places)) {
        if (inFolder(file))
            loadNeighbours(file, loadedNeighbours);
        // Never closed: a client library keeps threads and exit handlers of its own.
        void* handle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const QString reason = loaderReason(file);
            if (!inFolder(file) && reason.startsWith(kCannotOpen))
                notFound << file;
            else
                failures << QStringLiteral("%1 (%2)").arg(file, reason + missingDependencyHint(reason));
            continue;
        }
        QString missing;
        const std::optional<Functions> api = resolveAll(handle, missing);
        if (!api) {
            failures << QStringLiteral("%1 (not an Oracle client library: the entry point %2 is missing)").arg(file, missing);
            continue;
        }
        OCIEnv* env = nullptr;
        const sword status = api->envNlsCreate(&env, kThreaded, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                                               kCharsetAl32Utf8, kCharsetAl32Utf8);
        if (status != kSuccess && status != kSuccessWithInfo) {
            QString reason = QStringLiteral("OCIEnvNlsCreate returned %1").arg(status);
            if (env) {
                OraText text[1024] = {};
                sb4 code = 0;
                api->errorGet(env, 1, nullptr, &code, text, sizeof text, kHandleEnv);
                if (text[0])
                    reason = QString::fromUtf8(reinterpret_cast<const char*>(text)).trimmed();
                api->handleFree(env, kHandleEnv);
            }
            initializationError(QStringLiteral("the Oracle client library %1 could not create its environment: %2")
                                    .arg(file, reason));
        }
        return std::shared_ptr<ClientLibrary>(new ClientLibrary(file, *api, env));
    }
    if (!notFound.isEmpty())
        failures << QStringLiteral("%1 (not found by the loader's search)").arg(notFound.join(QStringLiteral(", ")));
    initializationError(QStringLiteral("the Oracle client library could not be loaded: ") +
                        failures.join(QStringLiteral("; ")));
}

ClientLibrary::ClientLibrary(QString fileName, const Functions& api, OCIEnv* env)
    : fileName_(std::move(fileName)), api_(api), env_(env) {}

ClientLibrary::~ClientLibrary() {
    api_.handleFree(env_, kHandleEnv);
}

} // namespace dbaccess::oci
