// Fixture for the connection tests: a seeded database behind the alias DEMO and a driver for the modal connect dialog.
#pragma once

#include "../ui/UiTestSupport.h"
#include "TfmMainFixture.h"

#include "shell/TfmConnect.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <memory>

class ConnectFixture : public TfmMainFixture {
protected:
    void SetUp() override {
        TfmMainFixture::SetUp();
        writeProgramFile(QStringLiteral("TNSNAMES.INI"), ("[ALIAS]\r\nDEMO=" + connectString() + "\r\n").toUtf8());
        hooks();
    }

    void TearDown() override {
        driver.reset();
        TfmMainFixture::TearDown();
    }

    // A dialog on `session`, activated as showing it would, without its modal loop.
    std::unique_ptr<shell::TfmConnect> dialogFor(dbaccess::Session& session) {
        auto dialog = std::make_unique<shell::TfmConnect>(*main, dialogs);
        dialog->doaOracle = &session;
        dialog->connForm = main.get();
        dialog->FormActivate();
        return dialog;
    }

    static void fill(shell::TfmConnect& dialog, const QString& user, const QString& password, bool sysdba = false) {
        dialog.edUser->setText(user);
        dialog.edPassword->setText(password);
        dialog.cbSysdba->setChecked(sysdba);
    }

    // Runs `act` on the connect dialog once the modal dialog is up; `act` must close it.
    void whenDialogShows(std::function<void(shell::TfmConnect&)> act) {
        driver = std::make_unique<QTimer>();
        driver->setInterval(5);
        QObject::connect(driver.get(), &QTimer::timeout, [this, act] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<shell::TfmConnect*>(widget);
                if (dialog && dialog->isVisible()) {
                    driver->stop();
                    act(*dialog);
                    return;
                }
            }
        });
        driver->start();
    }

    // Logs on through the modal dialog of the connect command.
    void connectThroughCommand(const QString& user, const QString& password) {
        whenDialogShows([user, password](shell::TfmConnect& dialog) {
            fill(dialog, user, password);
            dialog.btConnectClick();
        });
        main->tbConnectClick();
        settleConnect();
    }

    // The reads after a logon end on the main window's worker.
    void settleConnect() { EXPECT_TRUE(uitest::waitUntil([this] { return main->activationIdle(); }, 60000)); }

    std::unique_ptr<QTimer> driver;
};
