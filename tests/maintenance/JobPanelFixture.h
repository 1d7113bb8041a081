// Test fixture for the job panels: the maintenance fixture with the demo's host name DEMO
// leading to the test database, so that the cube's loopback link TARVEL reaches it.
#pragma once

#include "MaintenanceFixture.h"

class JobPanelFixture : public MaintenanceFixture {
protected:
    void SetUp() override {
        MaintenanceFixture::SetUp();
        environment.setAlias(QStringLiteral("DEMO"), connectString());
    }

    // Answers the next yes/no question that contains `text`.
    void answer(platform::DialogResult result, const QString& text) { dialogs.answerMessage(result, text); }
    // Expects a box with `text` next (answered OK).
    void expectBox(const QString& text) { dialogs.answerMessage(platform::DialogResult::Ok, text); }

    // A job of `user` whose text is `what`, to run never unless the queue is asked to.
    void submitAs(const QString& user, const QString& what) {
        auto session = logon(user, user);
        dbaccess::Query submit(*session);
        submit.setSqlText(QStringLiteral("declare j number; begin dbms_job.submit(j, '%1', sysdate + 30); commit; end;")
                              .arg(QString(what).replace(u'\'', QStringLiteral("''"))));
        submit.execute();
    }
};
