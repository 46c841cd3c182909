/*
 * Checks NumberFieldText and the NumberFormatter it works with, mainly through tables of input and
 * expected result. Typed text passes accepted() first, value() reads it as a number, and
 * displayText() turns a number back into text; stepped() and clampedInteger() work on numbers
 * alone. An empty std::optional means refused or unreadable, which the tests keep apart from an
 * empty string and from zero.
 */
#include "NumberFieldText.h"
#include "NumberFormatter.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

// What a number field keeps of typed text, how it reads and shows a value, steps it, and hands an
// owner of whole numbers an int.
class TestNumberFieldText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void accepted_data();
    void accepted();
    void value_data();
    void value();
    void displayText_data();
    void displayText();
    void stepped_data();
    void stepped();
    void clampedInteger_data();
    void clampedInteger();
    void sharedFormatters_data();
    void sharedFormatters();
    void formatterFollowsTheLocaleWithoutGroupSeparators();
};

void TestNumberFieldText::accepted_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("isInteger");
    QTest::addColumn<std::optional<QString>>("kept");
    // Holds no value, unlike the "empty stays empty" row, which holds an empty string.
    const std::optional<QString> refused;
    QTest::newRow("a real with a point") << "12.34" << false << std::optional<QString>("12.34");
    QTest::newRow("a real with a comma first") << ",5" << false << std::optional<QString>(",5");
    // Unfinished text has to be kept, or nobody could get from "7" to "7.5" key by key.
    QTest::newRow("a real still being typed") << "7." << false << std::optional<QString>("7.");
    QTest::newRow("white space around goes") << " 42\n" << true << std::optional<QString>("42");
    // Keeping the empty text lets the user clear the field before typing a new number.
    QTest::newRow("empty stays empty") << "" << false << std::optional<QString>("");
    QTest::newRow("a second separator") << "12.3,4" << false << refused;
    // The same text would do for a real; the separator is refused because isInteger is true.
    QTest::newRow("a separator in a whole number") << "1.5" << true << refused;
    QTest::newRow("a minus sign") << "-5" << false << refused;
    QTest::newRow("an exponent") << "1e400" << false << refused;
    QTest::newRow("a letter") << "12a" << true << refused;
    // Trimming applies to the ends alone. Closing the gap would turn "4 2" into 42, a number
    // nobody typed.
    QTest::newRow("white space between digits") << "4 2" << true << refused;
}

void TestNumberFieldText::accepted()
{
    QFETCH(QString, typed);
    QFETCH(bool, isInteger);
    QFETCH(std::optional<QString>, kept);
    QCOMPARE(NumberFieldText::accepted(typed, isInteger), kept);
}

void TestNumberFieldText::value_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("expected");
    QTest::newRow("formatter reads it") << "12.5" << std::optional<double>(12.5);
    QTest::newRow("comma read as point") << "3,5" << std::optional<double>(3.5);
    // The percent formatter stops at 1000 and its number() gives nothing beyond that, so value()
    // must read 2000 without its help. The text is neither refused nor cut to the maximum.
    QTest::newRow("above the formatter's maximum still read") << "2000" << std::optional<double>(2000);
    QTest::newRow("trailing point") << "5." << std::optional<double>(5);
    QTest::newRow("leading point") << ".5" << std::optional<double>(0.5);
    // No number at all, so that a cleared field is not mistaken for a typed 0.
    QTest::newRow("empty gives nothing") << "" << std::optional<double>();
    QTest::newRow("a lone separator gives nothing") << "," << std::optional<double>();
    // 400 nines are near 1e400, while a double ends at about 1.8e308. The result is nothing rather
    // than infinity.
    QTest::newRow("too many digits to be finite gives nothing")
        << QString(400, QLatin1Char('9')) << std::optional<double>();
}

void TestNumberFieldText::value()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, expected);
    QCOMPARE(NumberFieldText::value(text, NumberFormatter::percentFormatter()), expected);
}

void TestNumberFieldText::displayText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<NumberFormatter>("formatter");
    QTest::addColumn<bool>("isInteger");
    QTest::addColumn<QString>("shown");
    QTest::newRow("integer rounds down") << 7.4 << NumberFormatter() << true << "7";
    // Rounding halves to the even neighbour would give 2 here.
    QTest::newRow("integer half away from zero") << 2.5 << NumberFormatter() << true << "3";
    QTest::newRow("negative half away from zero") << -2.5 << NumberFormatter() << true << "-3";
    QTest::newRow("percent keeps one fraction digit")
        << 12.34 << NumberFormatter::percentFormatter() << false << "12.3";
    // The formatter allows up to one fraction digit but requires none, hence "12" and not "12.0".
    QTest::newRow("no trailing zeros") << 12.0 << NumberFormatter::percentFormatter() << false << "12";
    QTest::newRow("shown beyond the maximum")
        << 2000.0 << NumberFormatter::percentFormatter() << false << "2000";
    QTest::newRow("corner percent whole")
        << 33.6 << NumberFormatter::cornerPercentFormatter() << false << "34";
    // Rounded to one fraction digit this is a negative zero, and its minus sign must not show.
    QTest::newRow("tiny negative shows zero")
        << -0.01 << NumberFormatter::shadowRangeFormatter() << false << "0";
    // Not a number cannot be rounded to an integer, so the integer path needs a way out.
    QTest::newRow("not a number falls back to plain text")
        << std::numeric_limits<double>::quiet_NaN() << NumberFormatter() << true << "nan";
}

void TestNumberFieldText::displayText()
{
    QFETCH(double, value);
    QFETCH(NumberFormatter, formatter);
    QFETCH(bool, isInteger);
    QFETCH(QString, shown);
    // The C locale fixes the decimal point, so the expected texts hold on any machine. QFETCH made
    // a copy, so the table's own formatter is not touched.
    formatter.setLocale(QLocale::c());
    QCOMPARE(NumberFieldText::displayText(value, formatter, isInteger), shown);
}

void TestNumberFieldText::stepped_data()
{
    constexpr double largest = std::numeric_limits<double>::max();
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("direction");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<bool>("isInteger");
    QTest::addColumn<double>("expected");
    QTest::newRow("up by a tenth") << 1.0 << 1 << 0.1 << 1 << false << 1.1;
    QTest::newRow("shift takes ten steps") << 1.0 << 1 << 0.1 << 10 << false << 2.0;
    QTest::newRow("down") << 1.0 << -1 << 0.5 << 1 << false << 0.5;
    QTest::newRow("integer rounds the result") << 7.4 << 1 << 1.0 << 1 << true << 8.0;
    // The sum would overflow to infinity, so the old value is expected back.
    QTest::newRow("no step beyond the largest real") << largest << 1 << largest << 10 << false << largest;
}

void TestNumberFieldText::stepped()
{
    QFETCH(double, value);
    QFETCH(int, direction);
    QFETCH(double, step);
    QFETCH(int, multiplier);
    QFETCH(bool, isInteger);
    QFETCH(double, expected);
    // QCOMPARE allows doubles a small relative difference, so binary rounding in sums such as 1.0
    // + 0.1 does not fail a row.
    QCOMPARE(NumberFieldText::stepped(value, direction, step, multiplier, isInteger), expected);
}

// Converting a double outside the int range is undefined in C++, so the bounds must be applied
// before the conversion, not after it.
void TestNumberFieldText::clampedInteger_data()
{
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("half away from zero") << 2.5 << 3;
    QTest::newRow("negative half away from zero") << -2.5 << -3;
    // Rounds down to 2147483646, one below the largest int, so it must come through unclamped.
    QTest::newRow("just inside the range") << 2147483646.4 << 2147483646;
    // Rounds to 2147483648, one more than an int can hold, although the unrounded value is less
    // than one above the limit.
    QTest::newRow("rounds past the largest int") << 2147483647.5 << most;
    QTest::newRow("huge") << 1e30 << most;
    QTest::newRow("hugely negative") << -1e30 << least;
    QTest::newRow("infinity") << infinity << most;
    QTest::newRow("negative infinity") << -infinity << least;
    // Comparisons with not-a-number are false, so checks against the two bounds would both miss
    // it; the result expected is 0.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void TestNumberFieldText::clampedInteger()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(NumberFieldText::clampedInteger(value), expected);
}

void TestNumberFieldText::sharedFormatters_data()
{
    QTest::addColumn<NumberFormatter>("formatter");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("fractionDigits");
    QTest::newRow("percent") << NumberFormatter::percentFormatter() << 1000.0 << 1;
    QTest::newRow("corner percent") << NumberFormatter::cornerPercentFormatter() << 100.0 << 0;
    QTest::newRow("shadow range") << NumberFormatter::shadowRangeFormatter() << 20.0 << 1;
}

void TestNumberFieldText::sharedFormatters()
{
    QFETCH(NumberFormatter, formatter);
    QFETCH(double, maximum);
    QFETCH(int, fractionDigits);
    // The lower bound is 0 for all three formatters, so it is checked here and has no column.
    QCOMPARE(formatter.minimum(), std::optional<double>(0));
    QCOMPARE(formatter.maximum(), std::optional<double>(maximum));
    QCOMPARE(formatter.maximumFractionDigits(), fractionDigits);
    QCOMPARE(formatter.minimumFractionDigits(), 0);
    // Reading honours the bounds, showing does not.
    QCOMPARE(formatter.number(QString::number(maximum)), std::optional<double>(maximum));
    // One above the maximum, 1001, 101 or 21, gives nothing; it is not pulled down to the bound.
    QCOMPARE(formatter.number(QString::number(maximum + 1)), std::optional<double>());
    QCOMPARE(formatter.number(QStringLiteral("-1")), std::optional<double>());
}

void TestNumberFieldText::formatterFollowsTheLocaleWithoutGroupSeparators()
{
    NumberFormatter german = NumberFormatter::percentFormatter();
    german.setLocale(QLocale(QLocale::German, QLocale::Germany));
    // The decimal comma comes from the locale set on this formatter, not from that of the machine.
    QCOMPARE(german.string(2.5), std::optional<QString>(QStringLiteral("2,5")));
    QCOMPARE(german.number(QStringLiteral("2,5")), std::optional<double>(2.5));
    NumberFormatter english;
    english.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // With grouping this would read "1,234.5", whose two separators accepted() would refuse when
    // the shown text is edited.
    QCOMPARE(english.string(1234.5), std::optional<QString>(QStringLiteral("1234.5")));
    // A comma is never a group separator: the field reads 1,5 as one and a half.
    QCOMPARE(english.number(QStringLiteral("1,500")), std::optional<double>());
    // value() treats the comma as a decimal point even under an English locale, where the comma
    // usually groups thousands.
    QCOMPARE(NumberFieldText::value(QStringLiteral("1,5"), english), std::optional<double>(1.5));
}

QTEST_MAIN(TestNumberFieldText)
#include "TestNumberFieldText.moc"
