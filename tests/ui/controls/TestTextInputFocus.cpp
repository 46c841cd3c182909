/*
 * Puts one focused widget per data row into a real, activated window and asks the predicates about
 * it, then repeats the questions with no window and with nothing focused. A row's field string
 * picks the widget, and its two flags hold the expected answers: whether the widget is text input
 * at all, and whether the user can type into it. Typing implies text input in these rows, while
 * the read-only ones show that the reverse does not hold.
 */
#include "TextInputFocus.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

// Which focused fields count as text input, and which of them the user is typing into.
class TestTextInputFocus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void focusedField_data();
    void focusedField();
    void noWindowOrNoFocus();
};

void TestTextInputFocus::focusedField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("textInput");
    QTest::addColumn<bool>("typing");
    QTest::newRow("line edit") << "line" << true << true;
    QTest::newRow("read-only line edit: selectable, not typed into") << "readOnlyLine" << true << false;
    QTest::newRow("text edit") << "text" << true << true;
    QTest::newRow("read-only plain text") << "readOnlyPlain" << true << false;
    QTest::newRow("spin box") << "spin" << true << true;
    QTest::newRow("editable combo box") << "editableCombo" << true << true;
    QTest::newRow("plain combo box") << "combo" << false << false;
    QTest::newRow("button") << "button" << false << false;
}

void TestTextInputFocus::focusedField()
{
    QFETCH(QString, field);
    QFETCH(bool, textInput);
    QFETCH(bool, typing);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QWidget* focused = nullptr;
    if (field == QLatin1String("line") || field == QLatin1String("readOnlyLine")) {
        auto* line = new QLineEdit;
        line->setReadOnly(field == QLatin1String("readOnlyLine"));
        focused = line;
    } else if (field == QLatin1String("text")) {
        focused = new QTextEdit;
    } else if (field == QLatin1String("readOnlyPlain")) {
        auto* plain = new QPlainTextEdit;
        plain->setReadOnly(true);
        focused = plain;
    } else if (field == QLatin1String("spin")) {
        focused = new QSpinBox;
    } else if (field == QLatin1String("editableCombo") || field == QLatin1String("combo")) {
        auto* combo = new QComboBox;
        combo->setEditable(field == QLatin1String("editableCombo"));
        focused = combo;
    } else {
        // A name that matches no branch above lands here too, so a new row needs its own branch or
        // it tests a button.
        focused = new QPushButton(QStringLiteral("Go"));
    }
    layout->addWidget(focused);
    window.show();
    window.activateWindow();
    // Activation is asynchronous. Until the window is active, setFocus() only records which widget
    // will get the focus later.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    focused->setFocus();
    // With no focus widget the pointer used below would be null, and the rows that expect false
    // would pass without testing their field.
    QVERIFY(window.focusWidget());

    // An editable combo box hands its focus to its line edit; both name the same field.
    QCOMPARE(TextInputFocus::isTextInput(focused), textInput);
    QCOMPARE(TextInputFocus::isTextInput(window.focusWidget()), textInput);
    QCOMPARE(TextInputFocus::isEditableTextInput(focused), typing);
    QCOMPARE(TextInputFocus::isTypingInEditableTextInput(&window), typing);
}

void TestTextInputFocus::noWindowOrNoFocus()
{
    QVERIFY(!TextInputFocus::isTypingInEditableTextInput(nullptr));
    QVERIFY(!TextInputFocus::isTextInput(nullptr));
    QWidget window;
    // The field's mere presence in the window must not count as typing; the window owns and
    // deletes it.
    new QLineEdit(&window); // never focused
    QVERIFY(!TextInputFocus::isTypingInEditableTextInput(&window));
}

QTEST_MAIN(TestTextInputFocus)
#include "TestTextInputFocus.moc"
