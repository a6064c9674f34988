// Caption labels that act as buttons: every caption fits its button whole, in
// the normal font and in the larger hover font, in every window of the program.
#include "common/Fixture.h"
#include "competitions/UChallenge.h"
#include "competitions/Ughost.h"
#include "screens/UStart.h"
#include "ui/Controls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QtTest>

namespace {
// Where a label's text does not fit the label as it lays the text out (with
// or without word wrap): empty when it fits.
QString misfit(const TLabel *l)
{
    const QRect box = l->contentsRect();
    const int flags = int(l->alignment()) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect need = QFontMetrics(l->font()).boundingRect(QRect(0, 0, box.width(), 100000), flags, l->text());
    if (need.width() <= box.width() && need.height() <= box.height())
        return QString();
    return QStringLiteral("%1 \"%2\" needs %3 x %4 in %5 x %6 (%7 pt%8)")
        .arg(l->window()->objectName().isEmpty() ? QString::fromLatin1(l->window()->metaObject()->className())
                                                 : l->window()->objectName(),
             QString(l->text()).replace(QLatin1String("\r\n"), QLatin1String("|")))
        .arg(need.width())
        .arg(need.height())
        .arg(box.width())
        .arg(box.height())
        .arg(l->font().pointSize())
        .arg(l->font().bold() ? QStringLiteral(" bold") : QString());
}

// A caption button checked in the font it has at rest and in the one it gets
// under the mouse; a disabled one is enabled for the check, since it takes
// the hover font once it is enabled. Labels whose font stays the same under
// the mouse are no caption buttons: *isButton tells.
QStringList misfitsOfButton(TLabel *l, bool *isButton = nullptr)
{
    QStringList out;
    const bool enabled = l->isEnabled();
    l->setEnabled(true);
    const QFont rest = l->font();
    emit l->MouseEnter();
    const bool hovers = l->font() != rest;
    if (hovers)
        out << misfit(l);
    emit l->MouseLeave();
    if (hovers)
        out << misfit(l);
    l->setFont(rest);
    l->setEnabled(enabled);
    if (isButton)
        *isButton = hovers;
    out.removeAll(QString());
    return out;
}

// The caption buttons of every window, found as the labels whose font
// changes when the mouse enters them.
QStringList misfitsOfAllCaptionButtons(int *buttons = nullptr)
{
    QStringList out;
    int count = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        for (TLabel *l : top->findChildren<TLabel *>()) {
            if (l->text().isEmpty())
                continue;
            bool isButton = false;
            out << misfitsOfButton(l, &isButton);
            count += isButton ? 1 : 0;
        }
    if (buttons)
        *buttons = count;
    out.removeDuplicates();
    return out;
}
} // namespace

class TstCaptions : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestFixture> fx;

private slots:
    void initTestCase()
    {
        fx = std::make_unique<TTestFixture>();
        fx->StartProgram();
    }
    void cleanupTestCase() { fx.reset(); }

    void everyCaptionButtonFits()
    {
        int buttons = 0;
        const QStringList misfits = misfitsOfAllCaptionButtons(&buttons);
        // The walk finds the caption buttons of the windows.
        QVERIFY2(buttons > 40, qPrintable(QString::number(buttons)));
        QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QLatin1Char('\n'))));
    }

    // The challenge window's captions change with its mode.
    void captionButtonsOfEachMode_data()
    {
        QTest::addColumn<bool>("challenge");
        QTest::newRow("challenge") << true;
        QTest::newRow("tournament") << false;
    }
    void captionButtonsOfEachMode()
    {
        QFETCH(bool, challenge);
        FormStart->PlayMode = challenge ? 10 : 20;
        if (challenge)
            FormCha->SetupChallenge();
        else
            FormCha->SetupTournament();
        const QStringList misfits = misfitsOfAllCaptionButtons();
        FormCha->close_cClick();
        QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QLatin1Char('\n'))));
    }

    // The start buttons tell the state of the typed name in their caption.
    void startButtonStates_data()
    {
        QTest::addColumn<bool>("ghost");
        QTest::addColumn<QString>("caption");
        for (const char *c :
             {"Challengename\r\neingeben.", "Turniername\r\neingeben.", "Challengename\r\nunbekannt.",
              "Turniername\r\nunbekannt.", "Challengedatei\r\nungültig.", "Turnierdatei\r\nungültig.",
              "Challengespiel\r\nstarten", "Turnierspiel\r\nstarten", "Challenge erweitern\r\nSpiel starten.",
              "Turnier erweitern\r\nSpiel starten.", "Challenge erweitern\r\nnur mit Passwort!",
              "Turnier erweitern\r\nnur mit Passwort!", "Zuviele Spieler\r\nfür dieses Turnier.",
              "Zuwenig Spieler\r\nfür dieses Turnier.", "Falsche Spieler\r\nfür dieses Turnier.",
              "Falsche Spieleanzahl der\r\neinzelnen Spieler.", "Zuwenig Spieler\r\nfür ein Turnier."})
            QTest::newRow(QByteArray(c).replace("\r\n", " ").constData()) << false << QString::fromUtf8(c);
        for (const char *c : {"Dateiname eingeben", "Dateiname unbekannt", "Datei ungültig", "Spiel starten"})
            QTest::newRow(c) << true << QString::fromUtf8(c);
    }
    void startButtonStates()
    {
        QFETCH(bool, ghost);
        QFETCH(QString, caption);
        TLabel *button = ghost ? FormGhost->bt_start : FormCha->bt_start;
        const QString before = button->text();
        button->SetCaption(caption);
        bool isButton = false;
        const QStringList misfits = misfitsOfButton(button, &isButton);
        button->SetCaption(before);
        QVERIFY(isButton);
        QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TstCaptions)
#include "tst_captions.moc"
