// Reading the sound files: RIFF WAVE bytes, byte for byte, to the samples.
#include "common/TestFiles.h"
#include "files/Usounds_Wave.h"

#include <QtTest>

// Registers the sample-kind enum as a metatype so QTest::addColumn and QFETCH can carry it in the
// data rows below.
Q_DECLARE_METATYPE(TWaveSound::TSampleKind)

namespace {
// "RIFF" size "WAVE", then the chunks; sizes little-endian. Spaces are for
// the eye only.
const char *const kFmt16Mono8k = "666d7420 10000000 0100 0100 401f0000 803e0000 0200 1000";
} // namespace

// Each test comes as a pair: QtTest runs the slot without the _data suffix once for each row its
// _data slot adds, and QFETCH reads the columns by their names.
class TstWave : public QObject {
    Q_OBJECT
private slots:
    // Each row is a whole file in hex and what ParseWave must fill in: the rate, channel count and
    // sample kind, the sample bytes exactly as stored in the data chunk, and the duration.
    void parses_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<TWaveSound::TSampleKind>("kind");
        QTest::addColumn<QByteArray>("samples");
        QTest::addColumn<qint64>("durationMs");
        // The short rows expect a duration of 0: their few frames last a fraction of a
        // millisecond, which must come out as zero.
        QTest::newRow("16-bit mono") << hex("52494646 28000000 57415645"
                                            "666d7420 10000000 0100 0100 401f0000 803e0000 0200 1000"
                                            "64617461 04000000 0001 ff7f")
                                     << 8000 << 1 << TWaveSound::Int16 << hex("0001 ff7f") << qint64(0);
        // Stereo 8-bit samples are expected back as the stored bytes, interleaved by frame, with
        // no conversion of the unsigned values.
        QTest::newRow("8-bit stereo at 22050") << hex("52494646 2a000000 57415645"
                                                      "666d7420 10000000 0100 0200 22560000 44ac0000 0200 0800"
                                                      "64617461 06000000 80 80 00 ff 7f 81")
                                               << 22050 << 2 << TWaveSound::UInt8 << hex("8080 00ff 7f81") << qint64(0);
        QTest::newRow("32-bit float") << hex("52494646 2c000000 57415645"
                                             "666d7420 10000000 0300 0100 44ac0000 10b10200 0400 2000"
                                             "64617461 08000000 0000803f 000080bf")
                                      << 44100 << 1 << TWaveSound::Float32 << hex("0000803f 000080bf") << qint64(0);
        // The extensible layout has a longer format chunk; the parser must accept it and still
        // report a plain Int32 kind.
        QTest::newRow("32-bit integer, extensible")
            << hex("52494646 40000000 57415645"
                   "666d7420 28000000 feff 0100 401f0000 007d0000 0400 2000 1600 2000 04000000"
                   "0100 0000 0000 1000 8000 00aa 0038 9b71"
                   "64617461 04000000 01020304")
            << 8000 << 1 << TWaveSound::Int32 << hex("01020304") << qint64(0);
        // RIFF pads a chunk of odd length with one byte; only if the parser skips that pad does it
        // find the next chunk header and the two expected sample bytes.
        QTest::newRow("a chunk of odd length before the data is padded")
            << hex("52494646 34000000 57415645"
                   "666d7420 10000000 0100 0100 401f0000 803e0000 0200 1000"
                   "4c495354 03000000 616263 00"
                   "64617461 02000000 3412")
            << 8000 << 1 << TWaveSound::Int16 << hex("3412") << qint64(0);
        // The data chunk declares more bytes than follow; the parser must read only what is there
        // and drop the trailing byte that makes no whole 16-bit frame, so four of the five bytes
        // remain.
        QTest::newRow("data claiming more than the file holds, cut to whole frames")
            << hex("52494646 ffffffff 57415645"
                   "666d7420 10000000 0100 0100 401f0000 803e0000 0200 1000"
                   "64617461 00100000 0100 0200 03")
            << 8000 << 1 << TWaveSound::Int16 << hex("0100 0200") << qint64(0);
        // Built in pieces so the 16000 zero bytes need not be written out: 16000 bytes of 16-bit
        // mono are 8000 frames, which at 8000 Hz last exactly 1000 ms.
        QByteArray second = hex("52494646 00000000 57415645") + hex(kFmt16Mono8k) + hex("64617461 803e0000");
        second += QByteArray(16000, '\0');
        QTest::newRow("one second") << second << 8000 << 1 << TWaveSound::Int16 << QByteArray(16000, '\0')
                                    << qint64(1000);
    }
    void parses()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(TWaveSound::TSampleKind, kind);
        QFETCH(QByteArray, samples);
        QFETCH(qint64, durationMs);
        TWaveSound w;
        QString error;
        // QVERIFY2 prints the parser's error text when a row fails, so the failure names its
        // reason.
        QVERIFY2(ParseWave(file, w, &error), qPrintable(error));
        QCOMPARE(w.Rate, rate);
        QCOMPARE(w.Channels, channels);
        QCOMPARE(w.Kind, kind);
        QCOMPARE(w.Samples, samples);
        QCOMPARE(w.DurationMs(), durationMs);
    }

    // Each row pairs a file ParseWave must refuse with its exact message; the messages are
    // compared literally, so rewording one in the parser breaks its row.
    void refuses_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QByteArray() << "not a RIFF WAVE file";
        QTest::newRow("another RIFF file") << hex("52494646 04000000 41564920") << "not a RIFF WAVE file";
        // A data chunk met before any format chunk is refused with its own message, so the format
        // chunk must come first.
        QTest::newRow("no format") << hex("52494646 10000000 57415645 64617461 02000000 0000")
                                   << "data before the format";
        // With the format but no data the message is about data, while a file with no chunks at
        // all is told the format is missing, so the format is looked for first.
        QTest::newRow("format only") << hex("52494646 1c000000 57415645") + hex(kFmt16Mono8k) << "no data chunk";
        QTest::newRow("no chunks") << hex("52494646 04000000 57415645") << "no format chunk";
        QTest::newRow("format cut short")
            << hex("52494646 14000000 57415645 666d7420 10000000 0100 0100") << "format chunk too short";
        // 24-bit samples are refused although they are uncompressed, and so is the compressed
        // format below, with the same message.
        QTest::newRow("24-bit samples") << hex("52494646 28000000 57415645"
                                               "666d7420 10000000 0100 0100 401f0000 005d0000 0300 1800"
                                               "64617461 03000000 010203")
                                        << "unsupported sample format";
        QTest::newRow("compressed") << hex("52494646 28000000 57415645"
                                           "666d7420 10000000 0200 0100 401f0000 803e0000 0200 1000"
                                           "64617461 02000000 0000")
                                    << "unsupported sample format";
        QTest::newRow("no channels") << hex("52494646 28000000 57415645"
                                            "666d7420 10000000 0100 0000 401f0000 803e0000 0200 1000"
                                            "64617461 02000000 0000")
                                     << "unsupported channel count";
        QTest::newRow("rate 0") << hex("52494646 28000000 57415645"
                                       "666d7420 10000000 0100 0100 00000000 803e0000 0200 1000"
                                       "64617461 02000000 0000")
                                << "unsupported sample rate";
    }
    void refuses()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        TWaveSound w;
        QString why;
        // Besides failing, ParseWave must write the reason through the pointer.
        QVERIFY(!ParseWave(file, w, &why));
        QCOMPARE(why, error);
    }

    // Each listed cue shipped with the program must parse and last more than 100 and less than
    // 2000 ms.
    void gameSoundsParse()
    {
        // The program's own cues, as they come with it.
        const QString dir = qEnvironmentVariable("SUDOKU_TEST_BINARY_DIR");
        // Without the build directory the test is skipped, not failed, so runs outside the build
        // tree still pass.
        if (dir.isEmpty())
            QSKIP("SUDOKU_TEST_BINARY_DIR not set");
        for (const char *name : {"falsch.wav", "gameover.wav", "pkt.wav", "gamestart.wav", "newgamer.wav"}) {
            QFile f(dir + '/' + name);
            QVERIFY2(f.open(QIODevice::ReadOnly), name);
            TWaveSound w;
            // No error pointer is passed here, so ParseWave takes it as optional.
            QVERIFY2(ParseWave(f.readAll(), w), name);
            QVERIFY(w.DurationMs() > 100 && w.DurationMs() < 2000);
        }
    }
};

// A main without any application object: parsing needs no event loop.
QTEST_APPLESS_MAIN(TstWave)
#include "tst_wave.moc"
