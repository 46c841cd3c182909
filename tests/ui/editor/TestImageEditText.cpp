/*
 * Runs a table of language codes through ImageEditText::valueForCode() with the English text and
 * the other languages held fixed, then checks that ImageEditText::value() follows the language set
 * through L10n. The table passes its code as an argument; the second test changes the manual
 * language code instead, which outlives a test function, so cleanup() clears it.
 */
#include "ImageEditText.h"
#include "L10n.h"
#include "TestDefaults.h"

#include <QTest>

// Which of the texts a caller gives is shown for each interface language.
class TestImageEditText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, failed ones included, so a
    // language set in one does not carry over to the next.
    void cleanup() { L10n::setManualLanguageCode(std::nullopt); }

    void theCodeChoosesTheText_data();
    void theCodeChoosesTheText();
    void theCurrentLanguageIsReadOnEveryCall();

private:
    TestDefaults m_defaults;
};

void TestImageEditText::theCodeChoosesTheText_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("expected");
    QTest::newRow("German") << "de"
                            << "Kurve"
                            << "Kurve";
    // An empty German text is returned as given. Falling back to English is for a language whose
    // text is missing, as in the Spanish row.
    QTest::newRow("German even when empty") << "de"
                                            << ""
                                            << "";
    QTest::newRow("English") << "en"
                             << "Kurve"
                             << "Curve";
    QTest::newRow("French given") << "fr"
                                  << "Kurve"
                                  << "Courbe";
    QTest::newRow("Spanish missing reads English") << "es"
                                                   << "Kurve"
                                                   << "Curve";
    // The fixed texts hold a Japanese entry but no Chinese one, so "zh" falls back to "Curve" and
    // not to "カーブ".
    QTest::newRow("a Japanese text does not serve Chinese") << "zh"
                                                            << "Kurve"
                                                            << "Curve";
    QTest::newRow("Japanese given") << "ja"
                                    << "Kurve"
                                    << "カーブ";
    QTest::newRow("Turkish given") << "tr"
                                   << "Kurve"
                                   << "Eğri";
    QTest::newRow("a code outside the twelve") << "xx"
                                               << "Kurve"
                                               << "Curve";
    // "DE" is not matched with "de", so the German text is passed over and the English one
    // returned.
    QTest::newRow("codes compare whole") << "DE"
                                         << "Kurve"
                                         << "Curve";
}

void TestImageEditText::theCodeChoosesTheText()
{
    QFETCH(QString, code);
    QFETCH(QString, de);
    QFETCH(QString, expected);
    // Members not named here keep their defaults, which is how Spanish and Chinese come to be
    // missing.
    const ImageEditText::OtherLanguages others {
        .fr = QStringLiteral("Courbe"), .ja = QStringLiteral("カーブ"), .tr = QStringLiteral("Eğri")};
    QCOMPARE(ImageEditText::valueForCode(code, de, QStringLiteral("Curve"), others), expected);
}

void TestImageEditText::theCurrentLanguageIsReadOnEveryCall()
{
    L10n::setManualLanguageCode(QStringLiteral("de"));
    QCOMPARE(ImageEditText::value(QStringLiteral("Kurve"), QStringLiteral("Curve")), QStringLiteral("Kurve"));
    L10n::setManualLanguageCode(QStringLiteral("sv"));
    QCOMPARE(ImageEditText::value(QStringLiteral("Kurve"), QStringLiteral("Curve")), QStringLiteral("Curve"));
    // The language is still Swedish. With a Swedish text given, the English fallback of the call
    // before gives way to it.
    QCOMPARE(ImageEditText::value(
                 QStringLiteral("Kurve"), QStringLiteral("Curve"), {.sv = QStringLiteral("Kurva")}),
        QStringLiteral("Kurva"));
}

QTEST_GUILESS_MAIN(TestImageEditText)
#include "TestImageEditText.moc"
