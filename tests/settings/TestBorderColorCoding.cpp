/*
 * Checks the conversions between colours, 0 to 255 components and hexadecimal text, which
 * BorderColorCoding and AppSettings::parseHex provide. Text goes in through parseHex and comes out
 * through hex, while picked colours pass through pickerColor before rgbComponents turns them into
 * steps. The cases concentrate on the edges: clamping, rounding, odd input text and invalid
 * colours.
 */
#include "AppSettings.h"
#include "BorderColorCoding.h"

#include <QTest>

class TestBorderColorCoding : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hexClampsEachComponent();
    void parseHex_data();
    void parseHex();
    void quantisingRoundsHalfAwayFromZero();
    void pickedRGBColourIsTakenLiterally();
    void pickWithinThreeStepsKeepsTheCurrentColour_data();
    void pickWithinThreeStepsKeepsTheCurrentColour();
    void invalidColourBecomesWhite();
};

// Clamping comes before formatting, so each component takes exactly two digits: 300 becomes FF, -5
// becomes 00 and 16 becomes 10.
void TestBorderColorCoding::hexClampsEachComponent()
{
    QCOMPARE(BorderColorCoding::hex(300, -5, 16), QStringLiteral("#FF0010"));
    QCOMPARE(BorderColorCoding::hex(0, 0, 0), QStringLiteral("#000000"));
    QCOMPARE(BorderColorCoding::hex(171, 205, 239), QStringLiteral("#ABCDEF"));
}

void TestBorderColorCoding::parseHex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    // In the short form each digit is doubled: a, b and c become AA, BB and CC, that is 170, 187
    // and 204.
    QTest::newRow("short form with spaces and a line break") << " #abc\n" << true << 170 << 187 << 204;
    QTest::newRow("every number sign removed") << "12#34#56" << true << 18 << 52 << 86;
    QTest::newRow("lower case") << "a1b2c3" << true << 161 << 178 << 195;
    QTest::newRow("five digits") << "12345" << false << 0 << 0 << 0;
    QTest::newRow("seven digits") << "1234567" << false << 0 << 0 << 0;
    QTest::newRow("not hexadecimal") << "GGGGGG" << false << 0 << 0 << 0;
    // A leading sign counts as one of the six characters. "+FFFFF" is the number 0FFFFF, which
    // splits into 0F, FF and FF.
    QTest::newRow("plus sign and five digits") << "+FFFFF" << true << 15 << 255 << 255;
    // The low 24 bits of -1 are all set, hence FF for each component.
    QTest::newRow("minus one is all ones") << "-00001" << true << 255 << 255 << 255;
    QTest::newRow("sign inside") << "FF-FFF" << false << 0 << 0 << 0;
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("١٢٣٤٥٦") << false << 0 << 0 << 0;
    // Each ligature becomes "FF" in upper case, so three of them would make six valid digits. The
    // text must therefore be checked before it is upper-cased.
    QTest::newRow("ligatures that upper-case into digits")
        << QString::fromUtf8("\uFB00\uFB00\uFB00") << false << 0 << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0 << 0;
}

void TestBorderColorCoding::parseHex()
{
    QFETCH(QString, text);
    QFETCH(bool, parses);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    const std::optional<RGBTriple> triple = AppSettings::parseHex(text);
    QCOMPARE(triple.has_value(), parses);
    if (triple)
        QCOMPARE(*triple, (RGBTriple {red, green, blue}));
}

void TestBorderColorCoding::quantisingRoundsHalfAwayFromZero()
{
    // 0.5 / 255 scales back to 0.5 and rounds up to 1, while 0.49 / 255 falls to 0. Values outside
    // 0 to 1 are clamped.
    QCOMPARE(BorderColorCoding::quantized(0.5 / 255), 1);
    QCOMPARE(BorderColorCoding::quantized(254.5 / 255), 255);
    QCOMPARE(BorderColorCoding::quantized(0.49 / 255), 0);
    QCOMPARE(BorderColorCoding::quantized(1.7), 255);
    QCOMPARE(BorderColorCoding::quantized(-0.2), 0);
}

// Without a current colour there is nothing to hold on to, so the pick is returned as it is.
void TestBorderColorCoding::pickedRGBColourIsTakenLiterally()
{
    const QColor picked = BorderColorCoding::pickerColor(QColor::fromRgbF(1, 0, 0, 1), std::nullopt);
    QCOMPARE(BorderColorCoding::rgbComponents(picked), (RGBTriple {255, 0, 0}));
    // Another model goes through the conversion: an HSV red is the same red.
    const QColor hsv = BorderColorCoding::pickerColor(QColor::fromHsvF(0, 1, 1), std::nullopt);
    QCOMPARE(BorderColorCoding::rgbComponents(hsv), (RGBTriple {255, 0, 0}));
}

void TestBorderColorCoding::pickWithinThreeStepsKeepsTheCurrentColour_data()
{
    QTest::addColumn<int>("greenOffset");
    QTest::addColumn<bool>("keepsCurrent");
    QTest::newRow("same") << 0 << true;
    QTest::newRow("3 steps") << 3 << true;
    QTest::newRow("-3 steps") << -3 << true;
    QTest::newRow("4 steps") << 4 << false;
}

// A pick near the current colour gives the current one back. The limit is inclusive: green 103
// returns 100, while 104 is taken as picked.
void TestBorderColorCoding::pickWithinThreeStepsKeepsTheCurrentColour()
{
    QFETCH(int, greenOffset);
    QFETCH(bool, keepsCurrent);
    const QColor current(100, 100, 100);
    const QColor picked(100, 100 + greenOffset, 100);
    const RGBTriple result
        = BorderColorCoding::rgbComponents(BorderColorCoding::pickerColor(picked, current));
    QCOMPARE(result, keepsCurrent ? (RGBTriple {100, 100, 100}) : (RGBTriple {100, 100 + greenOffset, 100}));
}

// A default-constructed QColor is invalid and is replaced by opaque white. A valid colour keeps
// its transparency through the conversion.
void TestBorderColorCoding::invalidColourBecomesWhite()
{
    QCOMPARE(BorderColorCoding::srgbColor(QColor()), QColor(255, 255, 255));
    QCOMPARE(BorderColorCoding::rgbComponents(QColor()), (RGBTriple {255, 255, 255}));
    QCOMPARE(BorderColorCoding::srgbColor(QColor(10, 20, 30, 128)).alpha(), 128);
}

QTEST_GUILESS_MAIN(TestBorderColorCoding)
#include "TestBorderColorCoding.moc"
