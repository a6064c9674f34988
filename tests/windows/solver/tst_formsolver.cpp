// The hint window keeps the solver's grids: the running game's, the copy
// taken before a step and the editor's test grid.

#include "solver/SolverGrids.h"
#include "solver/USolver.h"

#include <QtTest>

class TstFormSolver : public QObject {
    Q_OBJECT

private slots:
    void formSolverHoldsTheGrids()
    {
        TFormSolver form;
        QVERIFY(!form.GameGrid.Initialised);
        TBoards boards = MakeBoards(QStringLiteral("0:11=5/-1"));
        form.LoadGameFromBoard(form.GameGrid, boards);
        CopySolverGrid(form.GameGrid, form.GridBefore);
        form.SolveStep(form.GameGrid, true);
        QVERIFY(form.GameGrid.Initialised);
        QCOMPARE(Values(form.GridBefore), QStringLiteral("11=5"));
        QCOMPARE(form.GridBefore.MerkerLevel, 0);
        QCOMPARE(form.GameGrid.MerkerLevel, 99);
        QVERIFY(!form.TestGrid.Initialised);
    }
};

QTEST_MAIN(TstFormSolver)
#include "tst_formsolver.moc"
