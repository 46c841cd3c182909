/*
 * Checks the text that ProcessorError::describe gives for an error, whether it comes as a caught
 * exception or as an exception_ptr. The rows carry the error as a pointer, so one table feeds both
 * overloads.
 */
#include "ProcessorError.h"

#include <QTest>

#include <stdexcept>

// Needed for a test table column and for QFETCH to hold an exception_ptr.
Q_DECLARE_METATYPE(std::exception_ptr)

class TestProcessorError : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void anErrorBecomesTheTextTheUserReads_data();
    void anErrorBecomesTheTextTheUserReads();
    void somethingThatIsNoExceptionReadsAsAFailedRender();
};

void TestProcessorError::anErrorBecomesTheTextTheUserReads_data()
{
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("expected");
    // The expected text is taken from the error itself, so the row holds in any language.
    const ProcessorError loadFailed = ProcessorError::loadFailed(QStringLiteral("Beach.jpg"));
    QTest::newRow("ours, as worded") << std::make_exception_ptr(loadFailed)
                                     << loadFailed.localizedDescription();
    const ProcessorError tooLarge = ProcessorError::outputTooLarge(70000, 70000, 65500, 1'000'000'000);
    QTest::newRow("ours, with its figures")
        << std::make_exception_ptr(tooLarge) << tooLarge.localizedDescription();
    QTest::newRow("another's, by what()")
        << std::make_exception_ptr(std::runtime_error("vips: out of memory"))
        << QStringLiteral("vips: out of memory");
}

void TestProcessorError::anErrorBecomesTheTextTheUserReads()
{
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, expected);
    // Guards against a row passing because both texts are empty.
    QVERIFY(!expected.isEmpty());
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        QCOMPARE(ProcessorError::describe(caught), expected);
    }
    QCOMPARE(ProcessorError::describe(error), expected);
}

// An int can be thrown but has no what(), so the text for a failed render stands in.
void TestProcessorError::somethingThatIsNoExceptionReadsAsAFailedRender()
{
    QCOMPARE(ProcessorError::describe(std::make_exception_ptr(42)),
        ProcessorError::renderFailed().localizedDescription());
}

QTEST_GUILESS_MAIN(TestProcessorError)
#include "TestProcessorError.moc"
