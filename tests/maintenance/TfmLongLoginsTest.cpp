// Long-standing sessions: the sessions logged on before a date and time, and a date the server
// does not understand.
#include "MaintenanceFixture.h"

#include "maintenance/TfmLongLogins.h"
#include "ui/TThemedDBGrid.h"

#include <QLineEdit>

namespace {

class TfmLongLoginsTest : public MaintenanceFixture {
protected:
    static double julianDay(const QDateTime& at) {
        return static_cast<double>(at.date().toJulianDay()) - 0.5 + at.time().msecsSinceStartOfDay() / 86400000.0;
    }
};

TEST_F(TfmLongLoginsTest, ListsTheSessionsLoggedOnBeforeTheDateAndTime) {
    // ADMIN logs on at 15.03.2024 14:30:00; every other session of the test logs on later.
    hooks().setFixedClock(julianDay(QDateTime(QDate(2024, 3, 15), QTime(14, 30))));
    auto admin = logon(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    hooks().clearFixedClock();
    maintenance::TfmLongLogins w(*main);
    EXPECT_TRUE(w.dbLogini->isHidden());

    const auto sessions = [&](const QString& date, const QString& hour, const QString& minute) {
        w.edDatum->setText(date);
        w.edUra->setText(hour);
        w.edMin->setText(minute);
        w.btRefreshClick();
        EXPECT_TRUE(settle(w));
        QStringList found;
        w.quLongLogins.fetchAll();
        for (int row = 0; row < w.quLongLogins.recordCount(); ++row)
            found << w.quLongLogins.field(row, w.quLongLogins.fieldIndex("USERNAME")).asString() + u'|' +
                         w.quLongLogins.field(row, w.quLongLogins.fieldIndex("OSUSER")).asString() + u'|' +
                         w.quLongLogins.field(row, w.quLongLogins.fieldIndex("PROGRAM")).asString();
        return found;
    };
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("Incorrect date (DD.MM.YYYY  HH:MI)!"));
    sessions(QStringLiteral("31.02.2024"), QStringLiteral("23"), QStringLiteral("59"));
    EXPECT_TRUE(w.dbLogini->isHidden());
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("Incorrect date"));
    sessions(QStringLiteral("13.12.2026"), QStringLiteral("25"), QStringLiteral("00"));

    // The hour and the minute decide: a minute after the logon lists it, the minute of it does not.
    EXPECT_EQ(sessions(QStringLiteral("15.03.2024"), QStringLiteral("14"), QStringLiteral("31")),
              QStringList{QStringLiteral("ADMIN|tester|kalvendo-test")});
    EXPECT_FALSE(w.dbLogini->isHidden());
    EXPECT_TRUE(sessions(QStringLiteral("15.03.2024"), QStringLiteral("14"), QStringLiteral("30")).isEmpty());
    EXPECT_TRUE(sessions(QStringLiteral("15.03.2024"), QStringLiteral("13"), QStringLiteral("31")).isEmpty());
    EXPECT_TRUE(sessions(QStringLiteral("01.01.2000"), QStringLiteral("23"), QStringLiteral("59")).isEmpty());
}

TEST_F(TfmLongLoginsTest, SlovenianTexts) {
    main->currLanguage = QStringLiteral("SLO");
    maintenance::TfmLongLogins w(*main);
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Prijave daljše kot..."));
    EXPECT_EQ(w.nizNepraviDatum, QString::fromUtf8("Napačen datum (DD.MM.LLLL  UU:MI)!"));
}

} // namespace
