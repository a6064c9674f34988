#pragma once
// What the solver tests share: a digit character's value, board layers
// written as text, and the values of a grid read back as text.

#include "solver/USolver_Engine.h"

#include <QString>
#include <QStringList>

inline int Digit(QChar c)
{
    return c.unicode() - '0';
}

// "xy=value" for every filled cell, rows outer.
inline QString Values(const TSolverGrid &g)
{
    QStringList out;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x)
            if (g.Cells[x][y].Value != 0)
                out << QStringLiteral("%1%2=%3").arg(x).arg(y).arg(g.Cells[x][y].Value);
    return out.join(QLatin1Char(' '));
}

// Board layers from "layer:xy=value/state" tokens; every other entry is 0.
inline TBoards MakeBoards(const QString &text)
{
    TBoards b;
    const QStringList ops = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &op : ops) {
        const int layer = Digit(op[0]);
        const int x = Digit(op[2]), y = Digit(op[3]);
        const QString rest = op.mid(5);
        b[layer][x][y].Value = rest.section(QLatin1Char('/'), 0, 0).toInt();
        b[layer][x][y].State = rest.section(QLatin1Char('/'), 1, 1).toInt();
    }
    return b;
}
