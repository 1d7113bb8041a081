// The PL/SQL editor as the project window opens it: caption, file, AutoCompile and compile.
#include "sqltools/EditPLHandOff.h"

#include "sqltools/TfmEditPL.h"
#include "workspace/Workspace.h"

#include <QTimer>

namespace sqltools {

void installEditPLHandOff(workspace::Workspace& main) {
    main.openPlSqlEditor = [&main](const QString& path, bool compile) {
        auto* editor = new TfmEditPL(main);
        // Goes with the editor's window, so nobody hears from an editor that is gone.
        auto* opened = new workspace::OpenedEditor(editor);
        QObject::connect(editor, &TfmEditPL::compileEnded, opened, &workspace::OpenedEditor::compileEnded);
        QObject::connect(editor, &TfmEditPL::closed, opened, &workspace::OpenedEditor::closed);
        editor->setWindowTitle(path);
        editor->naloziFile(path);
        editor->AutoCompile = compile;
        editor->show();
        if (compile) {
            editor->spCompileClick();
            // A refused compile (a worksheet's open transaction) has ended before it began.
            if (!editor->isCompiling())
                QTimer::singleShot(0, opened, &workspace::OpenedEditor::compileEnded);
        }
        return opened;
    };
}

} // namespace sqltools
