// The worksheet's language routine and its help page.
#include "sqltools/TfmWorkSheet.h"

#include "workspace/Workspace.h"
#include "ui/DataSetNavigator.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace sqltools {

namespace {

const char* const kOptimizerHints = R"(SQL OPTIMIZATION HINTS
A hint is a comment right after SELECT, UPDATE or DELETE: /*+ HINT(arguments) */.
Name the table by its alias when the statement gives it one.

FULL(table)                     read the whole table, no index
   select /*+ FULL(e) */ * from emp e where e.deptno = 10
INDEX(table index)              read the table through the index
   select /*+ INDEX(e emp_dept_i) */ * from emp e where e.deptno = 10
INDEX_ASC(table index)          the index in ascending order
   select /*+ INDEX_ASC(e emp_pk) */ * from emp e where e.empno > 7000
INDEX_DESC(table index)         the index in descending order (the newest first)
   select /*+ INDEX_DESC(e emp_pk) */ * from emp e where rownum = 1
INDEX_COMBINE(table i1 i2)      combine bitmap indexes
   select /*+ INDEX_COMBINE(e emp_job_bi emp_dept_bi) */ * from emp e
    where e.job = 'CLERK' or e.deptno = 10
INDEX_FFS(table index)          fast full scan of the index instead of the table
   select /*+ INDEX_FFS(e emp_pk) */ count(*) from emp e
ORDERED                         join the tables in the order of the FROM clause
   select /*+ ORDERED */ * from dept d, emp e where e.deptno = d.deptno
CACHE(table)                    keep the blocks of a full read in the buffer cache
   select /*+ FULL(t) CACHE(t) */ * from small_lookup t
NOCACHE(table)                  let the blocks of a full read age out soon
   select /*+ FULL(t) NOCACHE(t) */ * from big_history t

A hint with a spelling error is ignored without a message: check the plan (Explain).
)";

const char* const kSelectExamples = R"(SELECT EXAMPLES

Hierarchical query: the tree of employees under their managers, indented by level
   select lpad(' ', 2 * (level - 1)) || ename name, level
     from emp
    start with mgr is null
    connect by prior empno = mgr

Rows 1 to n without a table
   select level n from dual connect by level <= 10

Groups with a condition on the group: departments with more than three employees
   select deptno, count(*), avg(sal)
     from emp
    group by deptno
   having count(*) > 3

Cartesian product: every employee with every department (no join condition)
   select e.ename, d.dname from emp e, dept d

Outer join: every department, also one without employees
   select d.dname, e.ename
     from dept d, emp e
    where e.deptno (+) = d.deptno

Rows that are in one table and not in another
   select deptno from dept
   minus
   select deptno from emp
)";

} // namespace

void TfmWorkSheet::buildHelpPage() {
    TabHelp = new QWidget(pcResp);
    TabHelp->setObjectName(QStringLiteral("TabHelp"));
    auto* page = new QVBoxLayout(TabHelp);
    page->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    shHelpHint = new QPushButton(QStringLiteral("SQL optimization hints"), TabHelp);
    shHelpHint->setObjectName(QStringLiteral("shHelpHint"));
    spSelExp = new QPushButton(QStringLiteral("Select Examples"), TabHelp);
    spSelExp->setObjectName(QStringLiteral("spSelExp"));
    bar->addWidget(shHelpHint);
    bar->addWidget(spSelExp);
    bar->addStretch();
    page->addLayout(bar);
    meHelp = new QPlainTextEdit(TabHelp);
    meHelp->setObjectName(QStringLiteral("meHelp"));
    meHelp->setReadOnly(true);
    meHelp->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    meHelp->setFont(font);
    page->addWidget(meHelp, 1);
    pcResp->addWidget(TabHelp);
}

void TfmWorkSheet::Help1Click() {
    pcResp->setCurrentWidget(TabHelp);
    if (meHelp->toPlainText().isEmpty())
        shHelpHintClick();
}

void TfmWorkSheet::shHelpHintClick() {
    meHelp->setPlainText(QString::fromUtf8(kOptimizerHints));
}

void TfmWorkSheet::spSelExpClick() {
    meHelp->setPlainText(QString::fromUtf8(kSelectExamples));
}

void TfmWorkSheet::setCaptions() {
    nizErrStat = QStringLiteral("Error on statistic!");
    nizErrHist = QStringLiteral("NO HISTORY TABLE (ORVI_UTIL.ORVI_HIST) DEFINED");
    nizErrExp = QStringLiteral("FIRST CLOSE CURRENT TRANSACTION!");
    nizErrOn = QStringLiteral("ERROR ON:");
    nizCloseForm = QStringLiteral("Error on closing form !");
    nizComCur = QStringLiteral("Commit current transaction");
    nizSpExeHint = QStringLiteral("Execute");
    nizSpExeHintBreak = QStringLiteral("Cancel: break the running statement");
    nizErrStr = QStringLiteral("The text is no program string: it holds no #$D#$A line break.");
    if (main_.currLanguage == QStringLiteral("SLO")) {
        nizErrStat = QStringLiteral("Napaka na statistikah!");
        nizErrHist = QStringLiteral("Tabela za zgodovino ne obstaja (ORVI_UTIL.ORVI_HIST)");
        nizErrExp = QStringLiteral("Najprej zapri trenutno transakcijo!");
        nizErrOn = QStringLiteral("Napaka na:");
        nizCloseForm = QStringLiteral("Napaka pri zapiranju forme!");
        nizComCur = QStringLiteral("Shrani trenutno transakcijo?");
        nizSpExeHint = QStringLiteral("izvedi");
        nizSpExeHintBreak = QStringLiteral("Prekini");
        nizErrStr = QStringLiteral("Besedilo ni niz iz programa: nima preloma vrstice #$D#$A.");

        setWindowTitle(QStringLiteral("SQL Poizvedbe"));
        mmFile->setTitle(QStringLiteral("Prijava/Odjava"));
        mmConnect->setText(QStringLiteral("&Prijava"));
        mmDisconnect->setText(QStringLiteral("&Odjava"));
        Open2->setText(QStringLiteral("O&dpri"));
        Save2->setText(QStringLiteral("&Shrani"));
        SaveAs1->setText(QStringLiteral("Shrani &kot"));
        mmView->setTitle(QStringLiteral("P&rikaz"));
        SelectGrid1->setText(QStringLiteral("Podatki"));
        mmStatisticsView->setText(QStringLiteral("Statistike"));
        Response1->setText(QStringLiteral("Izhodni ekran"));
        mmSetup->setTitle(QStringLiteral("Nastavitve"));
        mmStatistics->setText(QStringLiteral("Vklop okna za stat."));
        mmQueryAllRecords->setText(QStringLiteral("Zajem vseh zapisov"));
        mmQueryByExample->setText(QStringLiteral("Lokalne poizvedbe"));
        mmDBMS_Output->setText(QStringLiteral("Prikaz DBMS_OUTPUT"));
        mmClearOutputON->setText(QStringLiteral("Brisanje ekrana"));
        mmEchoON->setText(QStringLiteral("Eho VKLOPLJEN"));
        mmUtilities->setTitle(QStringLiteral("Dodatki"));
        PrepareSelectStatement1->setText(QStringLiteral("Pripravi SQL stavek"));
        ExecuteFunction1->setText(QStringLiteral("Funkcije/Procedure"));
        mmStringToSql->setText(QStringLiteral("Niz iz programa v SQL"));
        MakeQueryLive1->setText(QStringLiteral("Naredi \"live\" poizvedbo"));
        LargeRBONLINE->setText(QStringLiteral("LARGERB ONLINE"));
        mmHistory->setText(QStringLiteral("Zgodovina"));
        Help1->setText(QStringLiteral("Pomoč"));
        Exit1->setText(main_.nizExit);
        btCommit->setText(main_.nizCommit);
        btRollback->setText(main_.nizRollback);
        spConvertToAscii->setToolTip(QStringLiteral("Pretvori v niz"));
        spBack->setToolTip(QStringLiteral("Prejšnji ukaz"));
        spNext->setToolTip(QStringLiteral("Naslednji ukaz"));
        spClearMemo->setToolTip(QStringLiteral("Briši"));
        spExplain->setToolTip(QStringLiteral("Razloži potek poizvedbe"));
        spSaveHist->setToolTip(QStringLiteral("Shrani poizvedbo"));
        btLive->setToolTip(QStringLiteral("\"Live\" poizvedba"));
        laNazivCas->setText(QStringLiteral("Čas:"));
        laStatistics->setText(QStringLiteral("STATISTIKE"));
        laOwner->setText(QStringLiteral("Upor:"));
        spRefreshHist->setText(QStringLiteral("&Osveži"));
    }
    spExe->setToolTip(nizSpExeHint);
    // The pressed button cancels the running statement, and says so.
    const QString executeText = spExe->text();
    const QString cancelText = main_.currLanguage == QStringLiteral("SLO") ? QStringLiteral("Prekini")
                                                                           : QStringLiteral("Cancel");
    connect(spExe, &QToolButton::toggled, this,
            [this, executeText, cancelText](bool running) { spExe->setText(running ? cancelText : executeText); });
}

} // namespace sqltools
