// The manager's page "Brisi skripte": statement rows of every installation picked by name and date, listed and deleted.
#include "deployment/TfmMoreUsers.h"

#include "access/OracleError.h"
#include "deployment/InstallationQueries.h"
#include "deployment/ScriptDeleteFilter.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace deployment {

// Builds the page with the statement grid on the left and the three filter fields on the right.
// Double-clicking a grid row copies its name into "Skripta enaka", and leaving "Skripte manjše od"
// rewrites that same field.
void TfmMoreUsers::buildBrisiSkripteTab() {
    TabBrisiSkripte = new QWidget;
    TabBrisiSkripte->setObjectName(QStringLiteral("TabBrisiSkripte"));
    sbBrisaneSkripte = readOnlyGrid(TabBrisiSkripte, "sbBrisaneSkripte", columnsOf({{"SCRIPT_NAME", 220}}));
    sbBrisaneSkripte->setToolTip(QStringLiteral("dvojni klik prenese skripto v polje \"Skripta enaka\""));
    connect(sbBrisaneSkripte, &QAbstractItemView::doubleClicked, this, &TfmMoreUsers::sbBrisaneSkripteDblClick);
    // Each filter field starts out as "%", so an untouched field puts no limit on the listing.
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(QStringLiteral("%"), TabBrisiSkripte);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edBrisiSkripteManjse = edit("edBrisiSkripteManjse");
    edBrisiSkripteLike = edit("edBrisiSkripteLike");
    edBrisiSkripteOd = edit("edBrisiSkripteOd");
    connect(edBrisiSkripteManjse, &QLineEdit::editingFinished, this, &TfmMoreUsers::edBrisiSkripteManjseExit);
    btPrikazSkriptZaBrisanje = new QPushButton(QStringLiteral("&Prikaži skripte"), TabBrisiSkripte);
    btPrikazSkriptZaBrisanje->setObjectName(QStringLiteral("btPrikazSkriptZaBrisanje"));
    connect(btPrikazSkriptZaBrisanje, &QPushButton::clicked, this, &TfmMoreUsers::btPrikazSkriptZaBrisanjeClick);
    btBrisanjeSkript = new QPushButton(QStringLiteral("Brisanje skript"), TabBrisiSkripte);
    btBrisanjeSkript->setObjectName(QStringLiteral("btBrisanjeSkript"));
    connect(btBrisanjeSkript, &QPushButton::clicked, this, &TfmMoreUsers::btBrisanjeSkriptClick);

    auto* fields = new QGridLayout;
    // The three fields take rows 0 to 2, so both buttons share row 3, and the stretch on row 4
    // keeps the block at the top of the column.
    const std::pair<QString, QLineEdit*> captioned[] = {{QStringLiteral("Skripte manjše od:"), edBrisiSkripteManjse},
                                                        {QStringLiteral("Skripta enaka:"), edBrisiSkripteLike},
                                                        {QStringLiteral("Izvedeno OD:"), edBrisiSkripteOd}};
    int row = 0;
    for (const auto& [caption, field] : captioned) {
        fields->addWidget(new QLabel(caption, TabBrisiSkripte), row, 0);
        fields->addWidget(field, row++, 1);
    }
    fields->addWidget(btPrikazSkriptZaBrisanje, row, 0);
    fields->addWidget(btBrisanjeSkript, row, 1);
    fields->setRowStretch(row + 1, 1);
    auto* columns = new QHBoxLayout;
    columns->addWidget(sbBrisaneSkripte, 1);
    columns->addLayout(fields, 1);
    // closeButtonRow fills this pointer, but the page keeps no reference to its close button.
    QPushButton* konec = nullptr;
    auto* layout = new QVBoxLayout(TabBrisiSkripte);
    layout->addLayout(columns, 1);
    layout->addWidget(closeButtonRow(konec, {}));
    pcMU->addTab(TabBrisiSkripte, QStringLiteral("Brisi skripte"));
}

void TfmMoreUsers::btPrikazSkriptZaBrisanjeClick() {
    // The filter is built on the window's thread from the field texts and the session's date
    // format, then captured by copy, so the worker step never touches the widgets.
    const ScriptDeleteFilter filter(edBrisiSkripteManjse->text(), edBrisiSkripteLike->text(), edBrisiSkripteOd->text(),
                                    main_.osOracle.dateFormat());
    // The grid is detached while the worker reopens the data set, and reattached in the completion
    // whether or not the read failed.
    sbBrisaneSkripte->setDataSet(nullptr);
    steps_.add(
        main_.osOracle,
        [this, filter] {
            quPrikaziZaBrisanje.close();
            // Dropping the earlier variables before binding keeps a previous filter's binds from
            // staying on the statement.
            quPrikaziZaBrisanje.deleteVariables();
            quPrikaziZaBrisanje.setSqlText(InstallationQueries::scriptsForDeletion(filter.where()));
            filter.bind(quPrikaziZaBrisanje);
            quPrikaziZaBrisanje.open();
            // Every row is fetched on the worker, so the grid does not fetch more rows from the
            // window's thread later.
            quPrikaziZaBrisanje.fetchAll();
            quPrikaziZaBrisanje.first();
        },
        [this](const std::optional<dbaccess::OracleError>& error) {
            if (error)
                ui::showError(main_.dialogs(), error->message());
            sbBrisaneSkripte->setDataSet(&quPrikaziZaBrisanje);
        });
    // The listing runs only once the queued steps are started.
    startOperation();
}

void TfmMoreUsers::btBrisanjeSkriptClick() {
    const ScriptDeleteFilter filter(edBrisiSkripteManjse->text(), edBrisiSkripteLike->text(), edBrisiSkripteOd->text(),
                                    main_.osOracle.dateFormat());
    // An empty filter ends the click silently, before any confirmation is asked.
    if (filter.isEmpty())
        return;
    platform::MessageRequest request;
    request.text = QStringLiteral("ALI ZARES HOČETE BRISATI IZBRANE SKRIPTE?  PAZLJIVO !!!");
    request.kind = platform::MessageKind::Warning;
    request.buttons = platform::DialogButton::Yes | platform::DialogButton::No;
    // Any answer other than Yes cancels the deletion.
    if (main_.dialogs().messageBox(request) != platform::DialogResult::Yes)
        return;
    steps_.add(
        main_.osOracle, [this, filter] { filter.deleteScripts(main_.osOracle); },
        [this](const std::optional<dbaccess::OracleError>& error) {
            // On failure the fields keep their values and the list is not re-read, so the failed
            // filter can be corrected.
            if (error) {
                ui::showError(main_.dialogs(), error->message());
                return;
            }
            ui::showMessage(main_.dialogs(), QStringLiteral("Skripte so brisane"));
            // After a successful deletion all three fields go back to "%". The listing then runs
            // again as a new step, showing the statements that remain under the widest filter.
            for (QLineEdit* edit : {edBrisiSkripteManjse, edBrisiSkripteLike, edBrisiSkripteOd})
                edit->setText(QStringLiteral("%"));
            btPrikazSkriptZaBrisanjeClick();
        });
    startOperation();
}

void TfmMoreUsers::edBrisiSkripteManjseExit() {
    // Keeps only the first character as a prefix pattern; for example "K123" becomes "K%", and an
    // empty field gives "%".
    edBrisiSkripteLike->setText(edBrisiSkripteManjse->text().left(1) + u'%');
}

void TfmMoreUsers::sbBrisaneSkripteDblClick() {
    // With no open or non-empty list there is no current name, so the field is left as it is.
    if (quPrikaziZaBrisanje.isOpen() && !quPrikaziZaBrisanje.isEmpty())
        edBrisiSkripteLike->setText(quPrikaziZaBrisanje.field(QStringLiteral("SCRIPT_NAME")).asString());
}

} // namespace deployment
