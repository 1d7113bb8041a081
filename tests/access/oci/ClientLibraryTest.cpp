// Loading the Oracle client library: where it is looked for, and what a user reads when it cannot be used.
#include "../BackendTest.h"

#include "access/oci/ClientLibrary.h"

#include <QFile>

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
    const QString missing = dir.filePath(QStringLiteral("nowhere/libclntsh.so"));
    const QString notALibrary = dir.filePath(QStringLiteral("libclntsh.so"));
    QFile text(notALibrary);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(200, 'x'));
    text.close();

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
        environment.setClientLibrary(c.file);
        const OracleError error = clientLogonError();
        EXPECT_EQ(error.code(), 0);
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Initialization error: "))) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(c.file)) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QString::fromLatin1(c.reason))) << error.message().toStdString();
    }
}

TEST_F(ClientLibraryTest, WithoutAClientLibrary_TheEmbeddedBackEndWorksAndAMendedPathIsTriedAgain) {
    environment.setClientLibrary(dir.filePath(QStringLiteral("nowhere/libclntsh.so")));
    EXPECT_TRUE(clientLogonError().message().startsWith(QStringLiteral("Initialization error")));

    auto embedded = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    EXPECT_TRUE(embedded->isConnected());

    environment.setClientLibrary(QStringLiteral(KALVENDO_FAKE_CLIENT));
    EXPECT_EQ(clientLogonError().code(), 12154);
}

TEST_F(ClientLibraryTest, Candidates_AreTheGivenPathAloneOrTheSystemSearchThenOracleHome) {
    EXPECT_EQ(oci::ClientLibrary::candidates(QStringLiteral("/opt/client/libclntsh.so.19.1")),
              QStringList{QStringLiteral("/opt/client/libclntsh.so.19.1")});

    const QByteArray saved = qgetenv("ORACLE_HOME");
    qputenv("ORACLE_HOME", dir.path().toUtf8());
    const QStringList found = oci::ClientLibrary::candidates(QString());
    if (saved.isNull())
        qunsetenv("ORACLE_HOME");
    else
        qputenv("ORACLE_HOME", saved);
    ASSERT_GE(found.size(), 2);
    EXPECT_EQ(found[0], QStringLiteral("libclntsh.so"));
    EXPECT_EQ(found[1], dir.filePath(QStringLiteral("lib/libclntsh.so")));
    for (const QString& file : found)
        EXPECT_TRUE(file.endsWith(QStringLiteral("libclntsh.so"))) << file.toStdString();
}
