// Long-standing sessions: the sessions logged on before a date and time, and a date the server
// does not understand.
#include "MaintenanceFixture.h"

#include "maintenance/TfmLongLogins.h"
#include "ui/TThemedDBGrid.h"

#include <QLineEdit>

namespace {

class TfmLongLoginsTest : public MaintenanceFixture {};

TEST_F(TfmLongLoginsTest, ListsTheSessionsLoggedOnBeforeTheDateAndTime) {
    // A session with an operating-system user, as every client program gives one.
    environment.setClientIdentity({QStringLiteral("tester"), QStringLiteral("station"), QStringLiteral("kalvendo")});
    auto admin = logon(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    maintenance::TfmLongLogins w(*main);
    EXPECT_TRUE(w.dbLogini->isHidden());

    const auto users = [&](const QString& date, const QString& hour, const QString& minute) {
        w.edDatum->setText(date);
        w.edUra->setText(hour);
        w.edMin->setText(minute);
        w.btRefreshClick();
        EXPECT_TRUE(settle(w));
        QStringList names;
        w.quLongLogins.fetchAll();
        for (int row = 0; row < w.quLongLogins.recordCount(); ++row)
            names << w.quLongLogins.field(row, w.quLongLogins.fieldIndex("USERNAME")).asString();
        return names;
    };
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("Incorrect date (DD.MM.YYYY  HH:MI)!"));
    users(QStringLiteral("31.02.2024"), QStringLiteral("23"), QStringLiteral("59"));
    EXPECT_TRUE(w.dbLogini->isHidden());
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("Incorrect date"));
    users(QStringLiteral("13.12.2026"), QStringLiteral("25"), QStringLiteral("00"));

    const QString tomorrow = dbaValue(QStringLiteral("select to_char(sysdate + 1, 'DD.MM.YYYY') from dual"));
    EXPECT_TRUE(users(tomorrow, QStringLiteral("23"), QStringLiteral("59")).contains(QStringLiteral("ADMIN")));
    EXPECT_FALSE(w.dbLogini->isHidden());
    EXPECT_TRUE(users(QStringLiteral("01.01.2000"), QStringLiteral("23"), QStringLiteral("59")).isEmpty());
}

TEST_F(TfmLongLoginsTest, SlovenianTexts) {
    main->currLanguage = QStringLiteral("SLO");
    maintenance::TfmLongLogins w(*main);
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Prijave daljše kot..."));
    EXPECT_EQ(w.nizNepraviDatum, QString::fromUtf8("Napačen datum (DD.MM.LLLL  UU:MI)!"));
}

} // namespace
