// Page units, the paper table, page ranges and the preview's paper size and
// zoom: pure arithmetic, checked by tables.
#include "print/PreviewGeometry.h"

#include <QtTest>

// The four enums are registered so that they can be table columns.
Q_DECLARE_METATYPE(TUnits)
Q_DECLARE_METATYPE(TPaperType)
Q_DECLARE_METATYPE(TZoomState)
Q_DECLARE_METATYPE(TPrinterOrientation)

class TstPreviewGeometry : public QObject {
    Q_OBJECT
private slots:
    // Columns: the value, the device resolution, the source unit, the target unit and the expected
    // result.
    void convertUnits_data()
    {
        QTest::addColumn<int>("v");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<TUnits>("from");
        QTest::addColumn<TUnits>("to");
        QTest::addColumn<int>("expected");
        // 0.1 mm to 0.01 mm multiplies by 10: 2100 becomes 21000.
        QTest::newRow("A4 width 0.1 mm to 0.01 mm") << 2100 << 96 << mmLoMetric << mmHiMetric << 21000;
        // Dividing by 10 drops the 9: 21009 becomes 2100, not 2101.
        QTest::newRow("0.01 mm to 0.1 mm truncates") << 21009 << 96 << mmHiMetric << mmLoMetric << 2100;
        // -19 / 10 gives -1, not -2.
        QTest::newRow("negative truncates toward zero") << -19 << 96 << mmHiMetric << mmLoMetric << -1;
        QTest::newRow("0.001 in to 0.01 in truncates") << 8509 << 96 << mmHiEnglish << mmLoEnglish << 850;
        QTest::newRow("0.01 in to 0.001 in") << 850 << 96 << mmLoEnglish << mmHiEnglish << 8500;
        // 1459 twips / 20 = 72.95, kept as 72.
        QTest::newRow("twips to points truncates") << 1459 << 96 << mmTWIPS << mmPoints << 72;
        QTest::newRow("points to twips") << 72 << 96 << mmPoints << mmTWIPS << 1440;
        // 8.5 inches × 2540 = 21590 hundredths of a millimetre.
        QTest::newRow("letter width inch to 0.01 mm") << 8500 << 96 << mmHiEnglish << mmHiMetric << 21590;
        QTest::newRow("72 pt in 0.01 mm") << 72 << 96 << mmPoints << mmHiMetric << 2540;
        // 16/72 inch × 2540 = 564.4, which rounds to 564.
        QTest::newRow("16 pt in 0.01 mm rounds") << 16 << 96 << mmPoints << mmHiMetric << 564;
        // 210 mm / 25.4 × 96 = 793.7 pixels, which rounds to 794. At 1200 dpi the same width is
        // 9921.3, which gives 9921.
        QTest::newRow("A4 width in pixels at 96") << 21000 << 96 << mmHiMetric << mmPixel << 794;
        QTest::newRow("A4 width in pixels at 1200") << 21000 << 1200 << mmHiMetric << mmPixel << 9921;
        QTest::newRow("pixels to 0.01 mm") << 96 << 96 << mmPixel << mmHiMetric << 2540;
        // 0.1 mm is 0.39 hundredths of an inch, which rounds down to 0 despite the row's name.
        QTest::newRow("half rounds away from zero") << 1 << 96 << mmLoMetric << mmLoEnglish << 0;
        // 12.7 mm is half an inch, that is 50 hundredths.
        QTest::newRow("127 of 0.1 mm is half an inch of 0.01") << 127 << 96 << mmLoMetric << mmLoEnglish << 50;
        // -5 points = -6.94 hundredths of an inch, which rounds to -7.
        QTest::newRow("negative half away from zero") << -5 << 96 << mmPoints << mmLoEnglish << -7;
        QTest::newRow("same unit unchanged") << 1234 << 96 << mmTWIPS << mmTWIPS << 1234;
        // 96 pixels become 300. One side is taken at the fixed 96 passed by convertUnits and the
        // other at the row's 300, so both are one inch.
        QTest::newRow("pixel to pixel by resolution") << 96 << 300 << mmPixel << mmPixel << 300;
        // A resolution of zero or below yields 0 for every conversion checked below, even one
        // between two metric units.
        QTest::newRow("no resolution, to pixels") << 21000 << 0 << mmHiMetric << mmPixel << 0;
        QTest::newRow("negative resolution, to pixels") << 21000 << -96 << mmHiMetric << mmPixel << 0;
        QTest::newRow("negative resolution, from pixels") << 96 << -96 << mmPixel << mmHiMetric << 0;
        QTest::newRow("negative resolution, pixel to pixel") << 96 << -1 << mmPixel << mmPixel << 0;
        QTest::newRow("no resolution, metric") << 2100 << 0 << mmLoMetric << mmHiMetric << 0;
    }
    void convertUnits()
    {
        QFETCH(int, v);
        QFETCH(int, dpi);
        QFETCH(TUnits, from);
        QFETCH(TUnits, to);
        QFETCH(int, expected);
        // The fifth argument is always 96 here. Only the row's resolution varies.
        QCOMPARE(ConvertUnits(v, dpi, from, to, 96), expected);
    }

    // Each row gives a paper's numeric code and its width and height in the unit it is stored in.
    // Custom paper has size 0 × 0 in pixels.
    void paperTable_data()
    {
        QTest::addColumn<TPaperType>("type");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<TUnits>("units");
        QTest::newRow("Letter") << pLetter << 1 << 8500 << 11000 << mmHiEnglish;
        QTest::newRow("Ledger") << pLedger << 4 << 17000 << 11000 << mmHiEnglish;
        QTest::newRow("A4") << pA4 << 9 << 2100 << 2970 << mmLoMetric;
        QTest::newRow("B6 envelope") << pEnvB6 << 35 << 1760 << 1250 << mmLoMetric;
        QTest::newRow("Letter Extra") << pLetterExtra << 50 << 9500 << 12000 << mmHiEnglish;
        QTest::newRow("A4 transverse") << pA4Transverse << 55 << 2100 << 2970 << mmLoMetric;
        QTest::newRow("A3 extra transverse") << pA3ExtraTransverse << 68 << 3220 << 4450 << mmLoMetric;
        QTest::newRow("custom") << pCustom << 256 << 0 << 0 << mmPixel;
    }
    void paperTable()
    {
        QFETCH(TPaperType, type);
        QFETCH(int, code);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(TUnits, units);
        // The table is indexed by the enum itself, so the enum order and the table order must
        // agree.
        const TPaperRow &r = PaperSizeTable[type];
        QCOMPARE(r.Code, code);
        QCOMPARE(r.Width, w);
        QCOMPARE(r.Height, h);
        QCOMPARE(r.Units, units);
        QCOMPARE(PaperTypeByCode(code), type == pA4Transverse ? pA4Transverse : type);
    }

    // 67 rows. The codes 48 and 49, like 0, find no row and fall back to custom paper, while 47
    // still finds its envelope.
    void tableHasNoCodes48And49()
    {
        QCOMPARE(kPaperTypeCount, 67);
        QCOMPARE(PaperTypeByCode(48), pCustom);
        QCOMPARE(PaperTypeByCode(49), pCustom);
        QCOMPARE(PaperTypeByCode(47), pEnvInvite);
        QCOMPARE(PaperTypeByCode(0), pCustom);
    }

    // The size is compared in the given unit after conversion, width first.
    void findPaperType_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<TUnits>("units");
        QTest::addColumn<TPaperType>("expected");
        // A4 and A4 transverse share 2100 × 2970, and the lookup returns the first of the two.
        QTest::newRow("A4 in 0.01 mm: the first row wins") << 21000 << 29700 << mmHiMetric << pA4;
        // Swapping width and height finds no paper, so the order matters.
        QTest::newRow("A4 landscape order is no paper") << 29700 << 21000 << mmHiMetric << pCustom;
        // 850 × 1100 hundredths of an inch equals the letter row's 8500 × 11000 thousandths.
        QTest::newRow("letter in 0.01 in") << 850 << 1100 << mmLoEnglish << pLetter;
        QTest::newRow("ledger wider than high") << 17000 << 11000 << mmHiEnglish << pLedger;
        QTest::newRow("A3") << 2970 << 4200 << mmLoMetric << pA3;
        // 100 × 150 mm is in no row, so the result is custom.
        QTest::newRow("100 x 150 mm") << 10000 << 15000 << mmHiMetric << pCustom;
        QTest::newRow("A2") << 42000 << 59400 << mmHiMetric << pA2;
    }
    void findPaperType()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(TUnits, units);
        QFETCH(TPaperType, expected);
        QCOMPARE(FindPaperType(w, h, units), expected);
    }

    // A paper side is held between 1 and 32767. Zero and negatives become 1.
    void clampPaperSide()
    {
        QCOMPARE(ClampPaperSide(0), 1);
        QCOMPARE(ClampPaperSide(40000), 32767);
        QCOMPARE(ClampPaperSide(-5), 1);
        QCOMPARE(ClampPaperSide(500), 500);
    }

    // Pages are clipped to 1..total. A range that lies wholly outside, that runs backwards, or
    // that falls in a document with no pages is invalid.
    void pageRange_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("f");
        QTest::addColumn<int>("l");
        QTest::newRow("inside") << 2 << 3 << 5 << true << 2 << 3;
        QTest::newRow("last beyond the end") << 3 << 9 << 5 << true << 3 << 5;
        QTest::newRow("first before the start") << -2 << 2 << 5 << true << 1 << 2;
        QTest::newRow("wholly beyond") << 7 << 9 << 5 << false << 5 << 5;
        QTest::newRow("wholly before") << -3 << 0 << 5 << false << 1 << 1;
        QTest::newRow("reversed") << 4 << 2 << 5 << false << 4 << 2;
        QTest::newRow("no pages") << 1 << 1 << 0 << false << 0 << 0;
    }
    void pageRange()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, total);
        QFETCH(bool, valid);
        QFETCH(int, f);
        QFETCH(int, l);
        const TPageRange r = ClampPageRange(first, last, total);
        QCOMPARE(r.Valid, valid);
        // The f and l columns of invalid rows are never compared.
        if (valid) {
            QCOMPARE(r.First, f);
            QCOMPARE(r.Last, l);
        }
    }

    // Pages 3 to 5 each report a start and an end percentage, giving 0→33, 33→67 and 67→100. For
    // example 2 of 3 is 66.7, which rounds to 67. A total of zero gives 0 instead of dividing.
    void progressOfThreePages()
    {
        QList<int> got;
        for (int p = 3; p <= 5; ++p)
            got << ProgressPercent(p - 3, 3) << ProgressPercent(p - 3 + 1, 3);
        QCOMPARE(got, QList<int>({0, 33, 33, 67, 67, 100}));
        QCOMPARE(ProgressPercent(1, 0), 0);
    }

    // Columns: the zoom mode, the zoom value, the client area, the page in pixels, the expected
    // framed size, and the zoom actually used.
    void paperSize_data()
    {
        QTest::addColumn<TZoomState>("state");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("cw");
        QTest::addColumn<int>("ch");
        QTest::addColumn<int>("px");
        QTest::addColumn<int>("py");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("effective");
        // A4 at 96 dpi is 794 x 1123 pixels; the frame adds 5.
        QTest::newRow("zoom 100") << zsZoomOther << 100 << 300 << 300 << 794 << 1123 << 799 << 1128 << 100;
        // 794 × 0.5 = 397 and 1123 × 0.5 = 561.5, which rounds to 562. Adding the frame of 5 gives
        // 402 × 567.
        QTest::newRow("zoom 50") << zsZoomOther << 50 << 300 << 300 << 794 << 1123 << 402 << 567 << 50;
        // The height limits: (400 − 5) / 1123 = 35.17 %, reported as 35. The width uses the exact
        // ratio: 794 × 395/1123 ≈ 279, plus 5 gives 284.
        QTest::newRow("fit in a wide low area fits the height")
            << zsZoomToFit << 100 << 1000 << 400 << 794 << 1123 << 284 << 400 << 35;
        // The width limits: 295/794 = 37.15 %, reported as 37. The height is 1123 × 0.3715 ≈ 417,
        // plus 5 gives 422.
        QTest::newRow("fit in a narrow high area fits the width")
            << zsZoomToFit << 100 << 300 << 1000 << 794 << 1123 << 300 << 422 << 37;
        QTest::newRow("to width") << zsZoomToWidth << 100 << 799 << 100 << 794 << 1123 << 799 << 1128 << 100;
        QTest::newRow("to height") << zsZoomToHeight << 100 << 100 << 1128 << 794 << 1123 << 799 << 1128 << 100;
        // 195 pixels left inside the frame, over a page of one pixel, is 19500 %.
        QTest::newRow("one-pixel page") << zsZoomToFit << 100 << 200 << 200 << 1 << 1 << 200 << 200 << 19500;
        QTest::newRow("empty page counts as one pixel")
            << zsZoomToFit << 100 << 200 << 200 << 0 << 0 << 200 << 200 << 19500;
        // An area of nothing, or one smaller than the frame, gives zoom 0 with the sizes shown.
        QTest::newRow("empty area") << zsZoomToFit << 100 << 0 << 0 << 794 << 1123 << 5 << 0 << 0;
        QTest::newRow("area smaller than the frame") << zsZoomToWidth << 100 << 3 << 3 << 794 << 1123 << 3 << 5 << 0;
    }
    void paperSize()
    {
        QFETCH(TZoomState, state);
        QFETCH(int, zoom);
        QFETCH(int, cw);
        QFETCH(int, ch);
        QFETCH(int, px);
        QFETCH(int, py);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, effective);
        // A default frame, which is the 5 pixels the rows add.
        const TPaperSize s = PaperSizeForArea(state, zoom, cw, ch, px, py, TPaperFrame{});
        QCOMPARE(s.Width, w);
        QCOMPARE(s.Height, h);
        QCOMPARE(s.Zoom, effective);
    }

    // At zoom 100 the framed page is 105 × 205. Left and top are the page's offsets inside the
    // area, with the margin of 8 always added.
    void layout_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("areaW");
        QTest::addColumn<int>("areaH");
        QTest::addColumn<bool>("scrollX");
        QTest::addColumn<bool>("scrollY");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        // Page 100 x 200 pixels, frame 5, margin 8, bars 15.
        QTest::newRow("fits: centred") << 100 << 305 << 405 << false << false << 8 + 100 << 8 + 100;
        QTest::newRow("exactly fits") << 100 << 105 << 205 << false << false << 8 << 8;
        // The vertical bar takes 15 of the width, so (290 − 105) / 2 = 92.5, kept as 92.
        QTest::newRow("too high: vertical bar only") << 100 << 305 << 100 << false << true << 8 + 92 << 8;
        // 110 less the vertical bar's 15 leaves 95, which is narrower than the page's 105, so the
        // horizontal bar is needed too.
        QTest::newRow("bar makes it too wide") << 100 << 110 << 100 << true << true << 8 << 8;
        // At zoom 300 the page is 300 × 600 and fits neither way.
        QTest::newRow("both") << 300 << 100 << 100 << true << true << 8 << 8;
    }
    void layout()
    {
        QFETCH(int, zoom);
        QFETCH(int, areaW);
        QFETCH(int, areaH);
        QFETCH(bool, scrollX);
        QFETCH(bool, scrollY);
        QFETCH(int, left);
        QFETCH(int, top);
        // Page 100 × 200 pixels, default frame, margin 8, and bar widths 15 and 15.
        const TPreviewLayout l = LayoutPreview(zsZoomOther, zoom, areaW, areaH, 100, 200, TPaperFrame{}, 8, 15, 15);
        QCOMPARE(l.ScrollX, scrollX);
        QCOMPARE(l.ScrollY, scrollY);
        QCOMPARE(l.Left, left);
        QCOMPARE(l.Top, top);
    }

    // The percentage is taken of (content − view). When the content is no larger than the view,
    // the result is 0 rather than a division by zero. 50 % of 400 − 200 gives 100.
    void scrollPercentNeverDividesByZero()
    {
        QCOMPARE(ScrollPercent(50, 300, 200), 50);
        QCOMPARE(ScrollPercent(50, 200, 200), 0);
        QCOMPARE(ScrollPercent(50, 100, 200), 0);
        QCOMPARE(ScrollFromPercent(50, 400, 200), 100);
        QCOMPARE(ScrollFromPercent(50, 200, 200), 0);
    }

    // Zoom is held between 10 and 500.
    void zoomLimits_data()
    {
        QTest::addColumn<int>("v");
        QTest::addColumn<int>("expected");
        QTest::newRow("below") << 5 << 10;
        QTest::newRow("inside") << 120 << 120;
        QTest::newRow("above") << 900 << 500;
    }
    void zoomLimits()
    {
        QFETCH(int, v);
        QFETCH(int, expected);
        QCOMPARE(ClampZoom(v, 10, 500), expected);
    }

    // Each row feeds raw wheel deltas one at a time and expects the whole notches (120 each)
    // returned after each delta.
    void wheel_data()
    {
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<QList<int>>("notches");
        // 40 + 40 + 40 reaches 120 only at the third delta.
        QTest::newRow("three partial deltas make one notch") << QList<int>{40, 40, 40} << QList<int>{0, 0, 1};
        QTest::newRow("one message of two notches") << QList<int>{240} << QList<int>{2};
        // -120 is one notch down. -60 and -60 then make another.
        QTest::newRow("down") << QList<int>{-120, -60, -60} << QList<int>{-1, 0, -1};
        // 80 then -80 yields nothing, and the following 120 alone makes one notch.
        QTest::newRow("direction change cancels") << QList<int>{80, -80, 120} << QList<int>{0, 0, 1};
    }
    void wheel()
    {
        QFETCH(QList<int>, deltas);
        QFETCH(QList<int>, notches);
        TWheelAccumulator acc;
        QList<int> got;
        for (int d : deltas)
            got << acc.Add(d);
        QCOMPARE(got, notches);
    }

    // Find takes sizes in 0.1 mm and Add in 0.001 mm. The name from AutoFormName is built from
    // 0.01 mm. A form added twice is refused, and Remove matches the name without regard to case.
    void formsAreEmulated()
    {
        TPaperForms forms;
        QCOMPARE(forms.Find(2100, 2970), QString("A4"));
        QVERIFY(forms.Find(1000, 1500).isEmpty());
        const QString name = AutoFormName(10000, 15000);
        QCOMPARE(name, QString("100mm x 150mm"));
        QVERIFY(forms.Add({name, 100000, 150000}));
        QVERIFY(!forms.Add({name, 100000, 150000}));
        QCOMPARE(forms.Find(1000, 1500), name);
        QVERIFY(forms.Remove("100MM X 150MM"));
        QVERIFY(forms.Find(1000, 1500).isEmpty());
        QVERIFY(!forms.Remove(name));
    }

    // The pairs are expected in order: media first, then orientation-requested, where 3 is
    // portrait and 4 is landscape.
    void printJobOptions_data()
    {
        QTest::addColumn<QString>("media");
        QTest::addColumn<TPrinterOrientation>("orientation");
        QTest::addColumn<QByteArrayList>("expected"); // name, value, name, value ...
        QTest::newRow("A4 portrait states portrait")
            << "A4" << poPortrait << QByteArrayList{"media", "A4", "orientation-requested", "3"};
        QTest::newRow("letter landscape")
            << "Letter" << poLandscape << QByteArrayList{"media", "Letter", "orientation-requested", "4"};
        QTest::newRow("custom form") << "Custom.100x150mm" << poPortrait
                                     << QByteArrayList{"media", "Custom.100x150mm", "orientation-requested", "3"};
        // With an empty paper name the media pair is left out.
        QTest::newRow("no paper name: orientation still stated")
            << "" << poPortrait << QByteArrayList{"orientation-requested", "3"};
    }
    void printJobOptions()
    {
        QFETCH(QString, media);
        QFETCH(TPrinterOrientation, orientation);
        QFETCH(QByteArrayList, expected);
        QByteArrayList got;
        for (const auto &[name, value] : PrintJobOptions(media, orientation))
            got << name << value;
        QCOMPARE(got, expected);
    }
};

// No application object is created. Every test here only computes.
QTEST_APPLESS_MAIN(TstPreviewGeometry)
#include "tst_previewgeometry.moc"
