// The sound cues through a real sound server: a PulseAudio server of the
// test's own with a null sink whose monitor is recorded. Every play of every
// cue must be in the recording whole, the last as the first; the first cue
// after a server came up late, came back or stopped hanging is heard, and
// cues played while there was no server are neither heard later nor hold the
// program up.
#include "PrivateSound.h"
#include "board/Usounds.h"
#include "common/Fixture.h"
#include "screens/UOptionen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QtTest>
#include <memory>

namespace {
using TCue = void (*)();

struct TCueFile {
    const char *Name;
    TCue Play;
    double Seconds; // as long as the game's own file
    double Hz;
};
const TCueFile kCues[] = {
    {"pkt.wav", PlayPointSound, 0.18, 880},          {"falsch.wav", PlayWrongSound, 0.35, 220},
    {"gameover.wav", PlayGameOverSound, 0.81, 330},  {"gamestart.wav", PlayGameStartSound, 0.6, 440},
    {"newgamer.wav", PlayNewPlayerSound, 0.45, 660},
};

QString describe(const QList<QPair<double, double>> &stretches)
{
    QStringList parts;
    for (const auto &[start, length] : stretches)
        parts << QString::asprintf("%.2f+%.3f", start, length);
    return parts.join(' ');
}

// n plays heard, each as long as the cue.
bool heardWhole(const QList<QPair<double, double>> &stretches, int n, double seconds)
{
    if (stretches.size() != n)
        return false;
    for (const auto &[start, length] : stretches)
        if (length <= seconds - 0.04 || length >= seconds + 0.04)
            return false;
    return true;
}

// Plays every cue, as a game would while the server is away or hanging:
// each call comes back at once instead of waiting for the server.
bool playEveryCueWithoutWaiting()
{
    for (const TCueFile &c : kCues) {
        QElapsedTimer took;
        took.start();
        c.Play();
        if (took.elapsed() > 1000)
            return false;
    }
    return true;
}
} // namespace

Q_DECLARE_METATYPE(TCue)

class TstSoundServer : public QObject {
    Q_OBJECT
    std::unique_ptr<TPrivateSound> sound;
    std::unique_ptr<TTestFixture> fx;

    // Plays a cue n times, each after the one before has ended, and returns
    // what the recording heard.
    QList<QPair<double, double>> playAndRecord(TCue play, double seconds, int n, double gap)
    {
        if (!sound->StartRecording())
            return {};
        QTest::qWait(150);
        for (int i = 0; i < n; ++i) {
            play();
            QTest::qWait(int((seconds + gap) * 1000));
        }
        QTest::qWait(300);
        return LoudStretches(sound->StopRecording(), TPrivateSound::kRate);
    }

private slots:
    void initTestCase()
    {
        // Before the first sound of this process, which the first test plays
        // while there is no server.
        sound = std::make_unique<TPrivateSound>(QDir::tempPath());
        if (!sound->Ready())
            QSKIP(qPrintable(sound->Why()));
        qputenv("PULSE_SERVER", sound->Server().toUtf8());
        qputenv("PULSE_RUNTIME_PATH", QFile::encodeName(sound->Dir() + "/run/pulse"));
        fx = std::make_unique<TTestFixture>();
        fx->CreateWindows();
        FormOpt->SetSound(1);
        // The cues are looked up in the current folder: tones of the cues' lengths.
        QDir::setCurrent(fx->Dir());
        for (const TCueFile &c : kCues)
            QVERIFY(WriteToneWav(fx->Dir() + '/' + c.Name, c.Seconds, c.Hz));
    }
    void cleanupTestCase()
    {
        if (fx)
            fx->DestroyWindows();
        fx.reset();
        sound.reset();
    }
    void init() { fx->BeginTest(); }

    // First, before the process has played anything: the program starts
    // while the sound server is not up yet.
    void cuesStartWithALateServer()
    {
        sound->Stop();
        QVERIFY(playEveryCueWithoutWaiting());
        QTest::qWait(500);
        QVERIFY(playEveryCueWithoutWaiting());
        QVERIFY(sound->Start());
        // The first cue once the server is up is heard, and none of those
        // played before it.
        const auto heard = playAndRecord(PlayPointSound, 0.18, 2, 0.25);
        QVERIFY2(heardWhole(heard, 2, 0.18), qPrintable(describe(heard)));
    }

    void everyPlayIsHeardWhole_data()
    {
        QTest::addColumn<TCue>("play");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("plays");
        QTest::addColumn<double>("gap");
        for (const TCueFile &c : kCues)
            QTest::newRow(c.Name) << c.Play << c.Seconds << 3 << 0.3;
        // The gaps leave room for a stream that starts late on a busy
        // machine, so that two plays never run into one stretch.
        QTest::newRow("pkt.wav, twenty-five times in a row") << TCue(PlayPointSound) << 0.18 << 25 << 0.3;
    }
    void everyPlayIsHeardWhole()
    {
        QFETCH(TCue, play);
        QFETCH(double, seconds);
        QFETCH(int, plays);
        QFETCH(double, gap);
        const auto heard = playAndRecord(play, seconds, plays, gap);
        QVERIFY2(heardWhole(heard, plays, seconds), qPrintable(describe(heard)));
    }

    void cuesComeBackWithTheServer_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::addColumn<int>("awayMs");
        QTest::newRow("ended, back after 0.5 s") << false << 500;
        QTest::newRow("ended, back after 5 s") << false << 5000;
        QTest::newRow("killed, back after 5 s") << true << 5000;
    }
    void cuesComeBackWithTheServer()
    {
        QFETCH(bool, killed);
        QFETCH(int, awayMs);
        const auto before = playAndRecord(PlayPointSound, 0.18, 1, 0.25);
        QVERIFY2(heardWhole(before, 1, 0.18), qPrintable(describe(before)));
        killed ? sound->Kill() : sound->Stop();
        // Played while there is no server, early and late: nothing, and no harm.
        QElapsedTimer away;
        away.start();
        do {
            QVERIFY(playEveryCueWithoutWaiting());
            QTest::qWait(std::min<int>(1000, awayMs));
        } while (away.elapsed() < awayMs);
        QVERIFY(sound->Start());
        // The first cues after the server is back are heard, and only they.
        const auto heard = playAndRecord(PlayPointSound, 0.18, 2, 0.25);
        QVERIFY2(heardWhole(heard, 2, 0.18), qPrintable(describe(heard)));
    }

    void aHangingServerHoldsNothingUp()
    {
        // One recording from before the server hangs until after it goes on.
        QVERIFY(sound->StartRecording());
        PlayPointSound();
        QTest::qWait(500);
        // A server that takes connections but never answers: the cues played
        // meanwhile hold nothing up and are not played late.
        QVERIFY(sound->Freeze());
        QVERIFY(playEveryCueWithoutWaiting());
        QTest::qWait(1500);
        QVERIFY(sound->Thaw());
        QTest::qWait(500);
        PlayPointSound();
        QTest::qWait(500);
        const auto heard = LoudStretches(sound->StopRecording(), TPrivateSound::kRate);
        QVERIFY2(heardWhole(heard, 2, 0.18), qPrintable(describe(heard)));
    }
};

QTEST_MAIN(TstSoundServer)
#include "tst_soundserver.moc"
