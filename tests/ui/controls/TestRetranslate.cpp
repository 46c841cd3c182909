/*
 * Exercises retranslateWith, which ties a wording callback to an owner object. One test lets the
 * callback fill a label and switches the manual language back and forth; the other counts the
 * calls and lets the owner die before a switch.
 */
#include "L10n.h"
#include "Retranslate.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

// Every worded widget follows the language at once and is left alone once it is gone.
class TestRetranslate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { L10n::setManualLanguageCode(std::nullopt); }
    void wordsNowAndOnEveryLanguageChange();
    void aDestroyedOwnerIsNotWordedAgain();
};

void TestRetranslate::wordsNowAndOnEveryLanguageChange()
{
    L10n::setManualLanguageCode(QStringLiteral("en"));
    QLabel label;
    retranslateWith(&label, [&label] { label.setText(L10n::t(L10nKey::statusReady)); });
    const QString english = label.text();
    QVERIFY(!english.isEmpty());

    L10n::setManualLanguageCode(QStringLiteral("de"));
    QCOMPARE(label.text(), L10n::t(L10nKey::statusReady));
    QVERIFY(label.text() != english);
    // Going back shows that the callback stays connected after its first rerun.
    L10n::setManualLanguageCode(QStringLiteral("en"));
    QCOMPARE(label.text(), english);
}

void TestRetranslate::aDestroyedOwnerIsNotWordedAgain()
{
    int wordings = 0;
    {
        QObject owner;
        retranslateWith(&owner, [&wordings] { ++wordings; });
        QCOMPARE(wordings, 1);
    }
    // A callback still connected here would raise the count to 2.
    L10n::setManualLanguageCode(QStringLiteral("fr"));
    QCOMPARE(wordings, 1);
}

QTEST_MAIN(TestRetranslate)
#include "TestRetranslate.moc"
