// Test fixture for the window openers: a main window whose registry test windows join by name.
#pragma once

#include "TfmMainFixture.h"

#include "shell/TaskWindows.h"
#include "workspace/WindowOpeners.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QWidget>

// A window that stands in for a task window; it remembers the worksheet counter it was created at.
class TestTaskWindow : public QWidget {
public:
    TestTaskWindow(workspace::Workspace& main, const QString& caption, bool freeOnClose)
        : WorkStevec(main.workSheetStevec) {
        setAttribute(Qt::WA_DeleteOnClose, freeOnClose);
        setWindowTitle(caption);
        resize(200, 100);
    }
    int WorkStevec;
};

class WindowOpenersFixture : public TfmMainFixture {
protected:
    void TearDown() override {
        // Windows of one test must not take names or places in the lists of the next.
        freeTestWindows();
        TfmMainFixture::TearDown();
    }

    static void freeTestWindows() {
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (dynamic_cast<TestTaskWindow*>(window))
                windows << window;
        }
        for (const QPointer<QWidget>& window : windows)
            delete window.data();
    }

    // Joins a test window under `name`; its caption is "Window " + name unless given.
    void join(const QString& name, workspace::OpenMode mode = workspace::OpenMode::NewWindow, bool freeOnClose = true,
              const QString& caption = {}) {
        const QString title = caption.isEmpty() ? QStringLiteral("Window ") + name : caption;
        main->windowOpeners.add(name, mode, [title, freeOnClose](workspace::Workspace& ws, platform::Dialogs&) {
            return new TestTaskWindow(ws, title, freeOnClose);
        });
    }

    static QWidget* windowNamed(const QString& name) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == name && dynamic_cast<TestTaskWindow*>(window))
                return window;
        }
        return nullptr;
    }

    static QStringList testWindowNames() {
        QStringList names;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (dynamic_cast<TestTaskWindow*>(window))
                names << window->objectName();
        }
        names.sort();
        return names;
    }

    // The names of the items the last chooser or window list offered, and the pop-up closed again.
    QStringList offered() const {
        QStringList names;
        for (const QAction* item : main->pmOkna->actions())
            names << item->objectName();
        return names;
    }

    static void closeAndFree(QWidget* window) {
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
