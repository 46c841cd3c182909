/*
 * Steps a virtual clock by hand to pin down when a ScheduledStep runs, so no test waits in real
 * time. Each test creates the clock before the step, schedules a callback that leaves a trace, and
 * advances the time past or just short of the delay.
 */
#include "ScheduledStep.h"
#include "VirtualClock.h"

#include <QTest>

#include <memory>

// A widget's delayed step: once, the newest wins, never after its owner is gone.
class TestScheduledStep : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void runsOnceAfterItsDelay();
    void schedulingAgainReplacesThePendingStep();
    void cancelledOrOwnerlessStepsNeverRun();
};

void TestScheduledStep::runsOnceAfterItsDelay()
{
    VirtualClock clock;
    QObject owner;
    ScheduledStep step(&owner);
    int runs = 0;
    step.schedule(0.75, [&runs] { ++runs; });
    clock.advanceSeconds(0.74);
    QCOMPARE(runs, 0);
    QVERIFY(step.isPending());
    // 0.74 + 0.02 = 0.76 s, just past the 0.75 s delay.
    clock.advanceSeconds(0.02);
    QCOMPARE(runs, 1);
    QVERIFY(!step.isPending());
    clock.advanceSeconds(5);
    QCOMPARE(runs, 1);
}

void TestScheduledStep::schedulingAgainReplacesThePendingStep()
{
    VirtualClock clock;
    QObject owner;
    ScheduledStep step(&owner);
    QStringList ran;
    step.schedule(0.5, [&ran] { ran << "first"; });
    clock.advanceSeconds(0.3);
    step.schedule(0.5, [&ran] { ran << "second"; });
    clock.advanceSeconds(0.3);
    QVERIFY(ran.isEmpty()); // the first would have run here
    // The second step was scheduled at 0.3 s and is due at 0.8 s; this advance ends at 0.9 s.
    clock.advanceSeconds(0.3);
    QCOMPARE(ran, QStringList {"second"});
}

void TestScheduledStep::cancelledOrOwnerlessStepsNeverRun()
{
    VirtualClock clock;
    int runs = 0;
    {
        QObject owner;
        ScheduledStep step(&owner);
        step.schedule(0.1, [&runs] { ++runs; });
        step.cancel();
        QVERIFY(!step.isPending());
        // Scheduling works again after a cancel; this step is pending when the scope ends.
        step.schedule(0.2, [&runs] { ++runs; });
    }
    clock.advanceSeconds(1);
    QCOMPARE(runs, 0);
    QCOMPARE(clock.pendingTaskCount(), 0);
}

QTEST_MAIN(TestScheduledStep)
#include "TestScheduledStep.moc"
