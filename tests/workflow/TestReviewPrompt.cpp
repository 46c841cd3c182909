/*
 * Checks when the review prompt becomes due, how the answers "later" and "never" change that, and
 * what is remembered across a restart. The settings hold the processed count, the next threshold
 * and a pending threshold; BatchQueue turns them into a prompt state that is empty or carries the
 * threshold it is shown for. Each test that needs a model creates its TestDefaults first, because
 * the model already looks for a due prompt while it is being constructed. A restart is played by
 * reopening the defaults and building a second model.
 */
#include "AppSettings.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "FakeSystemAppearance.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QTest>

class TestReviewPrompt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nextThresholdAfterLater_data();
    void nextThresholdAfterLater();
    void becomesDueAtTheThreshold();
    void anUnansweredPromptKeepsItsThreshold();
    void dueSurvivesARestart();
    void laterWaitsForTheNextThreshold();
    void neverSilencesItForGood();
    void forcedPromptShowsOnceAtStart();

private:
    VirtualClock m_clock;
    FakeSystemAppearance m_appearance;
};

// The expected values lie on the series 100, 200, 350, 500, 650, 800 and so on, in steps of 150
// after 200. The result must be above the count, and a threshold that is too close is passed over:
// at 180 the next one is only 20 away, so 350 is expected.
void TestReviewPrompt::nextThresholdAfterLater_data()
{
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("next");
    QTest::newRow("nothing processed yet") << qint64(0) << qint64(0) << qint64(100);
    QTest::newRow("at 100, next is 200") << qint64(100) << qint64(100) << qint64(200);
    QTest::newRow("200 only 20 away skips to 350") << qint64(100) << qint64(180) << qint64(350);
    QTest::newRow("just over 200") << qint64(200) << qint64(201) << qint64(350);
    QTest::newRow("500 leads to 650") << qint64(500) << qint64(500) << qint64(650);
    QTest::newRow("650 only 10 away skips to 800") << qint64(640) << qint64(640) << qint64(800);
    QTest::newRow("at 650 exactly") << qint64(650) << qint64(650) << qint64(800);
    // Thresholds the count has already passed are skipped: from 200 the steps of 150 reach 950,
    // still below 1000, and then 1100.
    QTest::newRow("the count runs ahead of the prompt") << qint64(200) << qint64(1000) << qint64(1100);
}

void TestReviewPrompt::nextThresholdAfterLater()
{
    QFETCH(qint64, from);
    QFETCH(qint64, count);
    QFETCH(qint64, next);
    QCOMPARE(BatchQueue::nextDeferredReviewPromptThreshold(from, count), next);
}

void TestReviewPrompt::becomesDueAtTheThreshold()
{
    TestDefaults file({{"randomizeBordersSeed", "7"}});
    BorderWorkflowModel model;
    model.settings().incrementTotalProcessed(99);
    model.batchQueue().queueReviewPromptIfNeeded();
    QVERIFY(!model.batchQueue().reviewPromptState());
    // Reaching the threshold is enough: 99 gave no prompt, and one more makes exactly 100.
    model.settings().incrementTotalProcessed(1);
    model.batchQueue().queueReviewPromptIfNeeded();
    QCOMPARE(model.batchQueue().reviewPromptState(), ReviewPromptState {100});
    QCOMPARE(model.settings().reviewPromptPendingThreshold(), 100);
}

void TestReviewPrompt::anUnansweredPromptKeepsItsThreshold()
{
    TestDefaults file({{"randomizeBordersSeed", "7"}, {"totalProcessedCount", 150}});
    BorderWorkflowModel model;
    model.batchQueue().queueReviewPromptIfNeeded();
    // The count is now 450 and the next threshold 200, so a fresh check would qualify for 200. The
    // open prompt must still keep its 100.
    model.settings().incrementTotalProcessed(300);
    model.settings().setReviewPromptNextThreshold(200);
    model.batchQueue().queueReviewPromptIfNeeded();
    QCOMPARE(model.batchQueue().reviewPromptState(), ReviewPromptState {100});
}

void TestReviewPrompt::dueSurvivesARestart()
{
    // Only the pending threshold is stored, with no processed count, so the prompt can come from
    // nothing but that entry.
    TestDefaults file({{"randomizeBordersSeed", "7"}, {"reviewPromptPendingThreshold", 200}});
    BorderWorkflowModel model; // the model asks at start
    QCOMPARE(model.batchQueue().reviewPromptState(), ReviewPromptState {200});
}

void TestReviewPrompt::laterWaitsForTheNextThreshold()
{
    TestDefaults file({{"randomizeBordersSeed", "7"}, {"totalProcessedCount", 120}});
    {
        // The inner scope ends the first model before the defaults are reopened, so the second one
        // starts from what was stored.
        BorderWorkflowModel model;
        model.batchQueue().queueReviewPromptIfNeeded();
        model.batchQueue().postponeReviewPrompt();
        QVERIFY(!model.batchQueue().reviewPromptState());
        QVERIFY(!model.settings().reviewPromptPendingThreshold());
        // The count of 120 is 80 short of 200, far enough for 200 not to be passed over.
        QCOMPARE(model.settings().reviewPromptNextThreshold(), 200);
        // Asking again must change nothing, since the pending entry is gone and 120 is below 200.
        model.batchQueue().queueReviewPromptIfNeeded();
        QVERIFY(!model.batchQueue().reviewPromptState());
    }
    file.reopen();
    BorderWorkflowModel restarted;
    QVERIFY(!restarted.batchQueue().reviewPromptState());
    QCOMPARE(restarted.settings().reviewPromptNextThreshold(), 200);
}

void TestReviewPrompt::neverSilencesItForGood()
{
    // There are two reasons to prompt here, a pending entry and a count far above the first
    // thresholds. Disabling has to beat both, now and after the restart.
    TestDefaults file({{"randomizeBordersSeed", "7"}, {"totalProcessedCount", 5000},
        {"reviewPromptPendingThreshold", 100}});
    BorderWorkflowModel model;
    QVERIFY(model.batchQueue().reviewPromptState());
    model.batchQueue().disableReviewPrompt();
    QVERIFY(!model.batchQueue().reviewPromptState());
    model.batchQueue().queueReviewPromptIfNeeded();
    QVERIFY(!model.batchQueue().reviewPromptState());
    file.reopen();
    BorderWorkflowModel restarted;
    QVERIFY(!restarted.batchQueue().reviewPromptState());
    // The pending entry must be gone from the file as well, not just ignored.
    QVERIFY(!file.writtenFile().contains("reviewPromptPendingThreshold"));
}

void TestReviewPrompt::forcedPromptShowsOnceAtStart()
{
    TestDefaults file({{"randomizeBordersSeed", "7"}, {"reviewPromptForceOnNextLaunch", true},
        {"reviewPromptNextThreshold", 350}});
    {
        BorderWorkflowModel model;
        // No processed count is stored, so forcing works without reaching a threshold. The prompt
        // takes the stored next threshold, 350, as its number.
        QCOMPARE(model.batchQueue().reviewPromptState(), ReviewPromptState {350});
        // The flag is used up at the first start; if it stayed set, the second model below would
        // prompt again.
        QCOMPARE(model.settings().reviewPromptForceOnNextLaunch(), false);
        QVERIFY(!model.settings().reviewPromptPendingThreshold()); // forcing stores nothing pending
    }
    file.reopen();
    BorderWorkflowModel restarted;
    QVERIFY(!restarted.batchQueue().reviewPromptState());
}

QTEST_GUILESS_MAIN(TestReviewPrompt)
#include "TestReviewPrompt.moc"
