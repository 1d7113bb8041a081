// Test fixture for the project window: project rows, source files under the drives folder, and a stand-in PL/SQL editor for the hand-off.
#pragma once

#include "DeploymentFixture.h"

#include "deployment/TfmProject.h"
#include "workspace/PlSqlEditorHandOff.h"

#include <QComboBox>
#include <QPointer>
#include <QTimer>

#include <vector>

// Stands in for the PL/SQL editor: records what was opened and ends each compile at once
// (unless told to wait), as an editor whose compile found errors and stays open would.
class TestEditors {
public:
    struct Opened {
        QString path;
        bool compile = false;
        QPointer<workspace::OpenedEditor> editor;
    };

    void install(workspace::Workspace& main) {
        main.openPlSqlEditor = [this](const QString& path, bool compile) {
            auto* editor = new workspace::OpenedEditor(&owner_);
            opened.push_back({path, compile, editor});
            if (compile && endCompilesAtOnce)
                QTimer::singleShot(0, editor, &workspace::OpenedEditor::compileEnded);
            return editor;
        };
    }

    QStringList paths() const {
        QStringList result;
        for (const Opened& o : opened)
            result << o.path;
        return result;
    }

    // The user closes the editor opened `index`-th.
    void close(std::size_t index) {
        if (opened.at(index).editor)
            emit opened.at(index).editor->closed();
    }

    bool endCompilesAtOnce = true;
    std::vector<Opened> opened;

private:
    QObject owner_;
};

class ProjectFixture : public DeploymentFixture {
protected:
    void SetUp() override {
        DeploymentFixture::SetUp();
        editors.install(*main);
    }

    void TearDown() override {
        if (project)
            delete project.data();
        DeploymentFixture::TearDown();
    }

    // A row of ORVI_PL, committed.
    void addRow(const QString& project, int position, const QString& name, const QString& fileDir, const QString& type) {
        dbaccess::Query insert(*dba);
        insert.setSqlText(QStringLiteral("insert into orvi_util.orvi_pl (project,position,name,description,file_dir,type) "
                                         "values (:p,:pos,:n,'desc',:d,:t)"));
        insert.declareVariable(QStringLiteral("p"), dbaccess::VariableType::String);
        insert.declareVariable(QStringLiteral("pos"), dbaccess::VariableType::Integer);
        insert.declareVariable(QStringLiteral("n"), dbaccess::VariableType::String);
        insert.declareVariable(QStringLiteral("d"), dbaccess::VariableType::String);
        insert.declareVariable(QStringLiteral("t"), dbaccess::VariableType::String);
        insert.setVariable(QStringLiteral("p"), project);
        insert.setVariable(QStringLiteral("pos"), position);
        insert.setVariable(QStringLiteral("n"), name);
        insert.setVariable(QStringLiteral("d"), fileDir);
        insert.setVariable(QStringLiteral("t"), type);
        insert.execute();
        dba->commit();
    }

    // A source file of the project folder #SRC (C:\KALVENDO\SRC).
    QString writeSource(const QString& name, const QByteArray& content) {
        return writeScriptFile(QStringLiteral("C:\\KALVENDO\\SRC\\") + name + QStringLiteral(".SQL"), content);
    }

    // The rows of a project as "POSITION NAME FILE_DIR TYPE DESCRIPTION", in position and name order.
    QStringList rowsOf(const QString& project) {
        dbaccess::DataSet rows(*dba);
        rows.setSqlText(QStringLiteral("select position||' '||name||' '||file_dir||' '||type||' '||description r "
                                       "from orvi_util.orvi_pl where project=:p order by position,name"));
        rows.declareVariable(QStringLiteral("p"), dbaccess::VariableType::String);
        rows.setVariable(QStringLiteral("p"), project);
        rows.setQueryAllRecords(true);
        rows.open();
        QStringList result;
        for (bool more = !rows.isEmpty(); more; rows.next(), more = !rows.eof())
            result << rows.field(0).asString();
        return result;
    }

    // The project window on `name` with `type` chosen, as the settings would leave them.
    deployment::TfmProject& openProject(const QString& name, const QString& type) {
        main->CurrentActiveProject = name;
        main->CurrentActiveType = type;
        project = new deployment::TfmProject(*main);
        settle();
        return *project;
    }

    // Serves events until the window's reads and writes on the session have ended.
    void settle() {
        EXPECT_TRUE(serveEventsWhile([this] { return project && !project->sessionWorkIdle(); }, 60000));
    }

    // Serves events until compile-all or the search has ended (false after `timeoutMs`).
    bool waitForPass(int timeoutMs = 60000) {
        return serveEventsWhile([this] {
            return project && (project->isCompilingAll() || project->isSearching() || !project->sessionWorkIdle());
        }, timeoutMs);
    }

    TestEditors editors;
    QPointer<deployment::TfmProject> project;
};
