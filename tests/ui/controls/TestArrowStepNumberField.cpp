/*
 * Sends key, mouse and clipboard input to a field in a shown window and compares its text, its
 * value() and its valueEdited signals. makeField() hands the field over focused and with its whole
 * text selected, so the first character typed replaces the old number. Delayed work of the field,
 * such as selecting all after focus, runs when a test advances the virtual clock, which is why
 * init() creates the clock before a field exists. The data rows cover the separate rules for
 * decimal, integer and limited fields.
 */
#include "ArrowStepNumberField.h"
#include "NumberFormatter.h"
#include "VirtualClock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <limits>
#include <memory>

// The number field as a user meets it: typing, clearing, stepping, Return, clicks, and values that
// change from outside while it is edited.
class TestArrowStepNumberField : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void typedTextIsReducedAndWrittenAtOnce_data();
    void typedTextIsReducedAndWrittenAtOnce();
    void clearingKeepsTheValueAndLeavingShowsItAgain();
    void arrowKeysStepAndSelect_data();
    void arrowKeysStepAndSelect();
    void returnShowsTheFormattedValueAndEndsEditing();
    void aClickEndsWithTheWholeTextSelected();
    void typingAfterFocusIsNotSelectedAway();
    void outsideChangeWhileEditingKeepsTheSelection();
    void echoOfTheOwnEditLeavesTheTypedTextAlone();
    void aHugeEntryReachesAnIntegerOwnerClamped();
    void eachKindTakesItsNumbersAndRefusesTheRest_data();
    void eachKindTakesItsNumbersAndRefusesTheRest();
    void theSmallestValueIsNotWrittenNorSteppedUnder();

private:
    ArrowStepNumberField* makeField(double value, NumberFormatter formatter, double step, bool isInteger);

    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<QWidget> m_window;
};

void TestArrowStepNumberField::init()
{
    m_clock = std::make_unique<VirtualClock>();
}

void TestArrowStepNumberField::cleanup()
{
    // The window goes first, so the field is destroyed while the clock still exists.
    m_window.reset();
    m_clock.reset();
}

// A field in a window beside a second control, so the focus has somewhere to go.
ArrowStepNumberField* TestArrowStepNumberField::makeField(
    double value, NumberFormatter formatter, double step, bool isInteger)
{
    // The window owns the field. A second call would destroy the earlier window, so a returned
    // pointer holds until then or until cleanup().
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    // The C locale fixes the decimal point, so expected texts such as "12.5" do not depend on the
    // machine. The formatter is a copy, and the caller's own stays as it was.
    formatter.setLocale(QLocale::c());
    auto* field
        = new ArrowStepNumberField(value, formatter, step, isInteger, QStringLiteral("px"), m_window.get());
    layout->addWidget(field);
    layout->addWidget(new QLineEdit(m_window.get()));
    m_window->show();
    m_window->activateWindow();
    // A window that does not become active is only reported, which helps to explain a focus check
    // that fails later.
    if (!QTest::qWaitForWindowActive(m_window.get()))
        qWarning("window not active");
    // Focus has to come before the clock moves, because the selection that the tests build on is
    // made in the time after it.
    field->setFocus(Qt::TabFocusReason);
    m_clock->advanceSeconds(0.1); // the select-all attempts of the focus
    return field;
}

void TestArrowStepNumberField::typedTextIsReducedAndWrittenAtOnce_data()
{
    QTest::addColumn<NumberFormatter>("formatter");
    QTest::addColumn<bool>("isInteger");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("value");
    // The letter falls away, the point stays as the separator and the later comma is dropped,
    // which leaves 12.34.
    QTest::newRow("decimal keeps one separator") << NumberFormatter() << false << "12a.3,4"
                                                 << "12.34" << 12.34;
    // An integer field drops both separators but keeps the digits behind them, so the result is
    // 1234 and not 12.
    QTest::newRow("integer keeps the digits") << NumberFormatter() << true << "12a.3,4"
                                              << "1234" << 1234.0;
    // The comma stays in the text as typed, although the value is read as 3.5.
    QTest::newRow("comma reads as a point") << NumberFormatter::percentFormatter() << false << "3,5"
                                            << "3,5" << 3.5;
    // Typing is not clamped: text and value are both 2000.
    QTest::newRow("beyond the percent maximum") << NumberFormatter::percentFormatter() << false << "2000"
                                                << "2000" << 2000.0;
}

void TestArrowStepNumberField::typedTextIsReducedAndWrittenAtOnce()
{
    QFETCH(NumberFormatter, formatter);
    QFETCH(bool, isInteger);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(double, value);
    auto* field = makeField(5, formatter, 1, isInteger);
    QSignalSpy edits(field, &ArrowStepNumberField::valueEdited);
    QTest::keyClicks(field, typed); // replaces the selected "5"
    QCOMPARE(field->text(), shown);
    QCOMPARE(field->value(), value);
    // Each key may emit its own edit, so only the last signal carries the finished number.
    QCOMPARE(edits.last().at(0).toDouble(), value);
}

void TestArrowStepNumberField::clearingKeepsTheValueAndLeavingShowsItAgain()
{
    auto* field = makeField(12.5, NumberFormatter::percentFormatter(), 1, false);
    QSignalSpy edits(field, &ArrowStepNumberField::valueEdited);
    // One Backspace empties the field because its whole text is selected.
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), QString());
    QCOMPARE(field->value(), 12.5);
    // An empty text is no number, so nothing is written and the owner keeps 12.5.
    QCOMPARE(edits.count(), 0);
    // Tab moves the focus to the line edit beside the field, and losing the focus brings the old
    // value back into the text.
    QTest::keyClick(field, Qt::Key_Tab);
    QVERIFY(!field->hasFocus());
    QCOMPARE(field->text(), QStringLiteral("12.5"));
}

void TestArrowStepNumberField::arrowKeysStepAndSelect_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("step");
    QTest::addColumn<bool>("isInteger");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("shown");
    QTest::newRow("up by the step") << 1.0 << 0.1 << false << int(Qt::Key_Up) << false << "1.1";
    // Ten steps of 0.1 from 1.0 give 2, shown without a trailing zero.
    QTest::newRow("shift takes ten steps") << 1.0 << 0.1 << false << int(Qt::Key_Up) << true << "2";
    QTest::newRow("down") << 1.0 << 0.1 << false << int(Qt::Key_Down) << false << "0.9";
    // 7.4 + 1 is 8.4, shown as 8. The row checks the text only, not whether the value itself is
    // rounded.
    QTest::newRow("integer shows the rounded step") << 7.4 << 1.0 << true << int(Qt::Key_Up) << false << "8";
}

void TestArrowStepNumberField::arrowKeysStepAndSelect()
{
    QFETCH(double, start);
    QFETCH(double, step);
    QFETCH(bool, isInteger);
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(QString, shown);
    auto* field = makeField(start, NumberFormatter(), step, isInteger);
    QSignalSpy edits(field, &ArrowStepNumberField::valueEdited);
    QTest::keyClick(field, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(field->text(), shown);
    // One key press is one edit, also when Shift makes it ten steps.
    QCOMPARE(edits.count(), 1);
    // The result stays selected, so a number typed next replaces it.
    QCOMPARE(field->selectedText(), shown);
}

void TestArrowStepNumberField::returnShowsTheFormattedValueAndEndsEditing()
{
    auto* field = makeField(1, NumberFormatter::percentFormatter(), 1, false);
    QTest::keyClicks(field, "2.50");
    // While editing, the trailing zero stays as typed; formatting at this point would change the
    // text under the cursor.
    QCOMPARE(field->text(), QStringLiteral("2.50"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), QStringLiteral("2.5"));
    QVERIFY(!field->hasFocus());
    QCOMPARE(field->value(), 2.5);
}

void TestArrowStepNumberField::aClickEndsWithTheWholeTextSelected()
{
    auto* field = makeField(1234, NumberFormatter(), 1, true);
    // The click lands 4 pixels from the left edge and clears the selection that makeField() left.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
    QVERIFY(field->selectedText().isEmpty()); // the click placed the cursor
    // Selecting everything again waits for the clock, and 0.08 s must be enough for it.
    m_clock->advanceSeconds(0.08);
    QCOMPARE(field->selectedText(), QStringLiteral("1234"));
}

void TestArrowStepNumberField::typingAfterFocusIsNotSelectedAway()
{
    auto* field = makeField(5, NumberFormatter(), 1, true);
    QTest::keyClick(field, Qt::Key_3);
    // The 3 has replaced the selected 5. This runs any selection still pending from the focus; if
    // it took hold of the 3, the next key would replace it and leave "4" instead of "34".
    m_clock->advanceSeconds(0.1);
    QTest::keyClick(field, Qt::Key_4);
    QCOMPARE(field->text(), QStringLiteral("34"));
    QCOMPARE(field->value(), 34.0);
}

void TestArrowStepNumberField::outsideChangeWhileEditingKeepsTheSelection()
{
    auto* field = makeField(150, NumberFormatter(), 1, true);
    QCOMPARE(field->selectedText(), QStringLiteral("150"));
    field->setValue(1500);
    // Advancing by zero lets work that is already due run without time passing, so the new text is
    // expected before the next moment of the clock.
    m_clock->advanceSeconds(0);
    QCOMPARE(field->text(), QStringLiteral("1500"));
    // A full selection stays full when the text grows from three to four characters.
    QCOMPARE(field->selectedText(), QStringLiteral("1500"));

    // On "1500" this selects "500", from position 1 to the end. In "20" only the character at
    // position 1 is left of that range.
    field->setSelection(1, 10);
    field->setValue(20);
    m_clock->advanceSeconds(0);
    QCOMPARE(field->text(), QStringLiteral("20"));
    QCOMPARE(field->selectedText(), QStringLiteral("0")); // clamped to the shorter text
}

void TestArrowStepNumberField::echoOfTheOwnEditLeavesTheTypedTextAlone()
{
    auto* field = makeField(1, NumberFormatter::percentFormatter(), 1, false);
    // An owner that writes every edit back, as a binding to a setting does.
    connect(field, &ArrowStepNumberField::valueEdited, field, [field](double v) { field->setValue(v); });
    // After "2.0" the value is still 2. If the echo reformatted the text to "2", the last key
    // would make it "25".
    QTest::keyClicks(field, "2.05");
    QCOMPARE(field->text(), QStringLiteral("2.05"));
    QCOMPARE(field->value(), 2.05);
}

void TestArrowStepNumberField::aHugeEntryReachesAnIntegerOwnerClamped()
{
    auto* field = makeField(0, NumberFormatter(), 1, true);
    QTest::keyClicks(field, QString(30, QLatin1Char('9')));
    // Thirty nines lie so close to 1e30 that both read as the same double, and value() keeps that
    // size.
    QCOMPARE(field->value(), 1e30);
    // Converting 1e30 to int directly would be undefined in C++, so the integer reading has to
    // stop at the largest int.
    QCOMPARE(field->integerValue(), std::numeric_limits<int>::max());
}

namespace {
// The rows name a kind instead of holding a field, because QTest runs the data function before
// init(), when there is no clock and no window yet.
enum class Kind { pixelWidth, percent, sizeLimit };
}

void TestArrowStepNumberField::eachKindTakesItsNumbersAndRefusesTheRest_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<std::optional<double>>("written");
    // An empty optional means that not a single edit may be emitted, which is stricter than the
    // value ending up unchanged.
    const std::optional<double> nothing;
    const Kind pixels = Kind::pixelWidth;
    const Kind percent = Kind::percent;
    const Kind limit = Kind::sizeLimit;
    // Each field starts at 40 (the limit at 1500) with its whole text selected.
    QTest::newRow("pixels: 25 pasted") << pixels << true << "25"
                                       << "25" << std::optional(25.0);
    // The line break at the end is dropped and the number is still taken.
    QTest::newRow("pixels: a line break pasted along") << pixels << true << "25\n"
                                                       << "25" << std::optional(25.0);
    // A pasted text is refused as a whole, so the field keeps 40. Typed, only the minus is
    // refused, and the 5 then replaces the selection.
    QTest::newRow("pixels: -5 pasted") << pixels << true << "-5"
                                       << "40" << nothing;
    QTest::newRow("pixels: -5 typed") << pixels << false << "-5"
                                      << "5" << std::optional(5.0);
    QTest::newRow("pixels: 1e400 pasted") << pixels << true << "1e400"
                                          << "40" << nothing;
    // Typed, the refused key is the one that does not appear.
    QTest::newRow("pixels: 1e400 typed") << pixels << false << "1e400"
                                         << "1400" << std::optional(1400.0);
    // Pasted, the point makes an integer field refuse the whole text, while a typed separator is
    // merely left out.
    QTest::newRow("pixels: 2.5 pasted") << pixels << true << "2.5"
                                        << "40" << nothing;
    // The blank is not closed up to 42; the paste is refused.
    QTest::newRow("pixels: 4 2 pasted") << pixels << true << "4 2"
                                        << "40" << nothing;
    // Digits alone are not enough: 400 nines go beyond the largest double, about 1.8e308.
    QTest::newRow("pixels: 400 nines pasted")
        << pixels << true << QString(400, QLatin1Char('9')) << "40" << nothing;
    QTest::newRow("percent: 2,5 pasted") << percent << true << "2,5"
                                         << "2,5" << std::optional(2.5);
    QTest::newRow("percent: 1e400 pasted") << percent << true << "1e400"
                                           << "40" << nothing;
    // The second point is the key that is refused, so the digits run on to 1.23.
    QTest::newRow("percent: 1.2.3 typed") << percent << false << "1.2.3"
                                          << "1.23" << std::optional(1.23);
    QTest::newRow("percent: -0.5 pasted") << percent << true << "-0.5"
                                          << "40" << nothing;
    QTest::newRow("limit: 2400 pasted") << limit << true << "2400"
                                        << "2400" << std::optional(2400.0);
    // The exponent form is refused although 1e4 would be 10000 as a plain number.
    QTest::newRow("limit: 1e4 pasted") << limit << true << "1e4"
                                       << "1500" << nothing;
    // 150 stays visible as a possible start of a longer number, but it is under the smallest value
    // of 200, so nothing is written.
    QTest::newRow("limit: 150 typed, not yet a limit") << limit << false << "150"
                                                       << "150" << nothing;
}

// What a field takes of a text pasted over its selection or typed key by key, and what it shows.
void TestArrowStepNumberField::eachKindTakesItsNumbersAndRefusesTheRest()
{
    QFETCH(Kind, kind);
    QFETCH(bool, pasted);
    QFETCH(QString, entered);
    QFETCH(QString, shown);
    QFETCH(std::optional<double>, written);
    ArrowStepNumberField* field = nullptr;
    switch (kind) {
    case Kind::pixelWidth:
        field = makeField(40, NumberFormatter(1, 1500, 0), 1, true);
        break;
    case Kind::percent:
        field = makeField(40, NumberFormatter::percentFormatter(), 0.1, false);
        break;
    case Kind::sizeLimit:
        field = makeField(1500, NumberFormatter(0, 20000, 0), 50, true);
        // The limit must be set before anything is entered, or 150 would be written as an ordinary
        // value.
        field->setSmallestValue(200);
        break;
    }
    // Without a selection the entry would be inserted into the old number instead of replacing it,
    // and the expected texts would not hold.
    QVERIFY(field->hasSelectedText());
    // The spy starts after the setup, so it counts only edits that come from the entry.
    QSignalSpy edits(field, &ArrowStepNumberField::valueEdited);
    if (pasted) {
        // paste() reads the clipboard, so the text has to be there first. Whatever the clipboard
        // held before is lost.
        QGuiApplication::clipboard()->setText(entered);
        field->paste();
    } else {
        QTest::keyClicks(field, entered);
    }
    QCOMPARE(field->text(), shown);
    if (written) {
        QVERIFY(!edits.isEmpty());
        QCOMPARE(edits.last().at(0).toDouble(), *written);
    } else {
        // This also rules out edits halfway: for "150" neither 1 nor 15 nor 150 may have been
        // written.
        QCOMPARE(edits.count(), 0);
    }
}

void TestArrowStepNumberField::theSmallestValueIsNotWrittenNorSteppedUnder()
{
    auto* field = makeField(1500, NumberFormatter(0, 20000, 0), 50, true);
    field->setSmallestValue(200);
    QSignalSpy edits(field, &ArrowStepNumberField::valueEdited);
    QTest::keyClicks(field, "150");
    QCOMPARE(edits.count(), 0);
    QTest::keyClick(field, Qt::Key_Return);
    // Return gives up the entry under the limit and shows the value that the field still holds.
    QCOMPARE(field->text(), QStringLiteral("1500"));
    QCOMPARE(field->value(), 1500.0);

    // Return ended the editing, so the field needs the focus again, and the clock has to move on
    // for the selection, before 250 can replace 1500.
    field->setFocus();
    m_clock->advanceSeconds(0.1);
    QTest::keyClicks(field, "250");
    QCOMPARE(edits.last().at(0).toDouble(), 250.0);
    // Shift takes ten steps of 50, and 250 - 500 would be -250. The step stops at 200 and is still
    // written.
    QTest::keyClick(field, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(edits.last().at(0).toDouble(), 200.0);
    QCOMPARE(field->text(), QStringLiteral("200"));
}

QTEST_MAIN(TestArrowStepNumberField)
#include "TestArrowStepNumberField.moc"
