#pragma once
// The pencil-mark pictures a user sees: stale error pictures left by a blink,
// and a board whose every mark shows the picture of its state.

#include "board/UFeld.h"
#include "board/UQuadrivo.h"
#include "screens/UOptionen.h"

#include <QString>
#include <QStringList>

// The marks that show the error picture, as "x,y:d".
inline QStringList ErrorMarks()
{
    QStringList out;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x)
            for (int d = 1; d <= 9; ++d)
                if (Form1->Cells[x][y].Mark(d).Image.Shows(FormOpt->orgError))
                    out << QStringLiteral("%1,%2:%3").arg(x).arg(y).arg(d);
    return out;
}

// The marks whose picture is not the one of their state, as "x,y:d".
inline QStringList MarksOffTheirState()
{
    QStringList out;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x)
            for (int d = 1; d <= 9; ++d) {
                const TMarkEntry &m = Form1->Cells[x][y].Mark(d);
                const TImage *want = m.State == 1   ? FormOpt->org1Merker
                                     : m.State == 2 ? FormOpt->org2Merker
                                                    : FormOpt->orgNoMerker;
                if (!m.Image.Shows(want))
                    out << QStringLiteral("%1,%2:%3").arg(x).arg(y).arg(d);
            }
    return out;
}

// What the last game may leave on the board: marks in the error picture
// whose state the refresh already drew, so no refresh repaints them.
inline void LeaveStaleErrorMarks()
{
    for (const auto &[x, y, d] : {std::tuple{1, 1, 1}, std::tuple{5, 5, 9}, std::tuple{9, 2, 4}}) {
        TMarkEntry &m = Form1->Cells[x][y].Mark(d);
        m.State = 0;
        m.ShownState = 0;
        m.Image.SetPicture(FormOpt->orgError);
    }
}
