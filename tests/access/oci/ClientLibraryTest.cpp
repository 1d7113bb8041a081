// Loading the Oracle client library: where it is looked for, and what a user reads when it cannot be used.
#include "../BackendTest.h"

#include "access/oci/ClientLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace dbaccess;

namespace {

class ClientLibraryTest : public EmbeddedDatabaseTest {
protected:
    // Logs on to a service name, which only the client library can serve, and hands back the failure.
    OracleError clientLogonError() {
        Session session(environment);
        const OracleError error = errorOf([&] { session.logon("PLOM", "PLOM", "PRODDB"); });
        EXPECT_FALSE(session.isConnected());
        return error;
    }
};

} // namespace

TEST_F(ClientLibraryTest, LibraryThatCannotBeUsed_FailsEveryClientLogonWithInitializationErrorNamingFileAndReason) {
    // The folder "nowhere" is never created, so loading this path fails with the system's "No such
    // file or directory".
    const QString missing = dir.filePath(QStringLiteral("nowhere/libclntsh.so"));
    // A file named like the client library but holding 200 bytes of 'x', so the dynamic loader
    // opens it and rejects its header.
    const QString notALibrary = dir.filePath(QStringLiteral("libclntsh.so"));
    QFile text(notALibrary);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(200, 'x'));
    text.close();

    // Each case pairs the path the environment is given with the loader's reason that the message
    // must repeat.
    const struct {
        QString file;
        const char* reason;
    } cases[] = {
        {missing, "No such file or directory"},
        {notALibrary, "invalid ELF header"},
        {QStringLiteral(KALVENDO_NOT_A_CLIENT), "the entry point OCIEnvNlsCreate is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // The path changes on every pass, and a new Session is made for each logon, so every case
        // reports its own file rather than an earlier failure.
        environment.setClientLibrary(c.file);
        const OracleError error = clientLogonError();
        // A load failure carries no server error number, so the code is 0 and everything a user
        // learns is in the message.
        EXPECT_EQ(error.code(), 0);
        // The message form is "Initialization error: ", then the file tried and the reason the
        // loader gave.
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Initialization error: "))) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(c.file)) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QString::fromLatin1(c.reason))) << error.message().toStdString();
    }
}

// A client library that fails must not spoil the embedded back end, and giving the environment a
// different path must lead to a fresh load attempt.
TEST_F(ClientLibraryTest, WithoutAClientLibrary_TheEmbeddedBackEndWorksAndAMendedPathIsTriedAgain) {
    environment.setClientLibrary(dir.filePath(QStringLiteral("nowhere/libclntsh.so")));
    EXPECT_TRUE(clientLogonError().message().startsWith(QStringLiteral("Initialization error")));

    // A logon with no service name goes to the embedded database and connects, even though the
    // client library just failed.
    auto embedded = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    EXPECT_TRUE(embedded->isConnected());

    // The same client logon now reaches the library, which answers with error 12154 in place of an
    // initialization error, so the earlier failure was not kept.
    environment.setClientLibrary(QStringLiteral(KALVENDO_FAKE_CLIENT));
    EXPECT_EQ(clientLogonError().code(), 12154);
}

TEST_F(ClientLibraryTest, Candidates_AreTheGivenPathAloneOrTheProgramFolderTheLoaderThenTheClientFolders) {
    // A path given explicitly is the only candidate, even with no places, and it is not checked on
    // disk: that file is never created.
    EXPECT_EQ(oci::ClientLibrary::candidates(QStringLiteral("/opt/client/libclntsh.so.19.1"), {}),
              QStringList{QStringLiteral("/opt/client/libclntsh.so.19.1")});

    const QString program = dir.filePath(QStringLiteral("program"));
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString instant = dir.filePath(QStringLiteral("instantclient_21_9"));
    // Empty files are enough: candidates only looks for names, and loads nothing.
    for (const QString& file : {program + QStringLiteral("/libclntsh.so.19.1"), home + QStringLiteral("/lib/libclntsh.so"),
                                instant + QStringLiteral("/libclntsh.so.21.1")}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Places are the program folder, the Oracle home and a list of client folders; the first
    // client folder does not exist and adds nothing.
    const QStringList found =
        oci::ClientLibrary::candidates(QString(), {program, home, {dir.filePath(QStringLiteral("nowhere")), instant}});
    // Expected order: the versioned file found in the program folder, then the bare names left to
    // the loader's search, then the home's lib file, then the one in the client folder.
    QStringList expected{program + QStringLiteral("/libclntsh.so.19.1")};
    expected << oci::ClientLibrary::libraryNames();
    expected << home + QStringLiteral("/lib/libclntsh.so") << instant + QStringLiteral("/libclntsh.so.21.1");
    EXPECT_EQ(found, expected);
    // The unversioned name comes first, then the versioned names from newest to oldest.
    EXPECT_EQ(oci::ClientLibrary::libraryNames(),
              (QStringList{"libclntsh.so", "libclntsh.so.23.1", "libclntsh.so.21.1", "libclntsh.so.19.1",
                           "libclntsh.so.18.1", "libclntsh.so.12.1", "libclntsh.so.11.1"}));
}

// A client unpacked into a folder the loader does not search, as Instant Client's zip leaves it:
// the versioned name only, and the libraries it needs beside it.
TEST_F(ClientLibraryTest, ClientInAFolderOffTheLoadersPath_LoadsWithTheLibrariesBesideIt) {
    // Copies the client under its versioned name only, optionally puts libnnz19.so beside it, and
    // returns the client's path.
    const auto unpack = [this](const QString& folder, bool withDependency) {
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(QFile::copy(QStringLiteral(KALVENDO_STUB_CLIENT), folder + QStringLiteral("/libclntsh.so.19.1")));
        if (withDependency)
            EXPECT_TRUE(QFile::copy(QStringLiteral(KALVENDO_STUB_DEPENDENCY), folder + QStringLiteral("/libnnz19.so")));
        return folder + QStringLiteral("/libclntsh.so.19.1");
    };
    using Places = oci::ClientLibrary::Places;

    // First, while no copy of the needed library is loaded in this process: without it beside the
    // client the message says what to do.
    const QString lonely = unpack(dir.filePath(QStringLiteral("lonely")), false);
    // An empty path makes load search the places; here only the folder without the dependency is
    // given, as a client folder.
    const OracleError error = errorOf([&] { oci::ClientLibrary::load(QString(), Places{{}, {}, {QFileInfo(lonely).path()}}); });
    EXPECT_TRUE(error.message().startsWith(QStringLiteral("Initialization error: "))) << error.message().toStdString();
    // The file is named first, then the loader's own reason in parentheses, which names the
    // missing dependency.
    EXPECT_TRUE(error.message().contains(lonely + QStringLiteral(" (libnnz19.so: cannot open shared object file")))
        << error.message().toStdString();
    EXPECT_TRUE(error.message().contains(QStringLiteral("LD_LIBRARY_PATH"))) << error.message().toStdString();
    EXPECT_TRUE(error.message().contains(QStringLiteral("ldconfig"))) << error.message().toStdString();

    // Each case puts the client's folder into one of the three Places slots; for the Oracle home
    // it is the parent, because the client is looked for in the home's lib folder.
    const struct {
        const char* where;
        std::function<Places(const QString&)> places;   // from the folder the client is in
        const char* below;                              // that folder, below the test's own
    } cases[] = {
        {"InstantClientFolder", [](const QString& f) { return Places{{}, {}, {f}}; }, "opt/instantclient_19_8"},
        {"ProgramFolder", [](const QString& f) { return Places{f, {}, {}}; }, "program"},
        {"OracleHome", [](const QString& f) { return Places{{}, QFileInfo(f).path(), {}}; }, "oracle/lib"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const QString client = unpack(dir.filePath(QString::fromLatin1(c.below)), true);
        // The load succeeds from a folder the loader does not search, because the dependency lies
        // beside the client.
        const std::shared_ptr<oci::ClientLibrary> loaded = oci::ClientLibrary::load(QString(), c.places(QFileInfo(client).path()));
        ASSERT_TRUE(loaded);
        // fileName is the full path of the versioned file that was actually loaded.
        EXPECT_EQ(loaded->fileName(), client);
    }
}
