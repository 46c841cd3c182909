/*
 * Samples spring curves at fixed times, and judges animate() by what it returns and by what the
 * animated property holds afterwards. The enabled switch is state shared by the whole process, so
 * a test that turns it off would change the ones after it; cleanup() turns it on again after each
 * run. The spring tests need no event loop, while the replacement test has to wait for the first
 * animation to be deleted.
 */
#include "Animations.h"

#include <QTest>
#include <QVariantAnimation>

// The springs settle where they should, and the switch that tests and reduced motion rely on puts
// every animated property at its end at once.
class TestAnimations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Animations::setEnabled(true); }
    void springSettles_data();
    void springSettles();
    void underdampedSpringOvershoots();
    void offMeansTheEndStateAtOnce();
    void aNewTargetReplacesTheRunningAnimation();
};

void TestAnimations::springSettles_data()
{
    QTest::addColumn<double>("response");
    QTest::addColumn<double>("damping");
    QTest::newRow("panel spring 0.34 s, 0.9") << 0.34 << 0.9;
    QTest::newRow("critically damped") << 0.3 << 1.0;
    QTest::newRow("bouncy") << 0.5 << 0.6;
}

void TestAnimations::springSettles()
{
    QFETCH(double, response);
    QFETCH(double, damping);
    const Animations::Spring spring(response, damping);
    QCOMPARE(spring.progressAt(0), 0.0);
    // The bounds grow with the response: 0.34 s must settle between 0.17 s and 1.02 s.
    QVERIFY(spring.settleSeconds() > response / 2 && spring.settleSeconds() < 3 * response);
    // Sampling goes on to three times the settle time, so a late swing of 0.002 or more away from
    // 1 also fails.
    for (double t = spring.settleSeconds(); t < spring.settleSeconds() * 3; t += 0.01)
        QVERIFY2(std::abs(spring.progressAt(t) - 1) < 2e-3, qPrintable(QString::number(t)));
}

void TestAnimations::underdampedSpringOvershoots()
{
    const Animations::Spring bouncy(0.5, 0.6);
    const Animations::Spring critical(0.5, 1.0);
    double bouncyPeak = 0;
    double criticalPeak = 0;
    for (double t = 0; t < 1.5; t += 0.005) {
        bouncyPeak = std::max(bouncyPeak, bouncy.progressAt(t));
        criticalPeak = std::max(criticalPeak, critical.progressAt(t));
    }
    // With damping as the usual ratio, 0.6 overshoots by about 9 percent, exp(-pi * 0.6 / 0.8), so
    // 1.05 leaves room for the 5 ms sampling.
    QVERIFY(bouncyPeak > 1.05);
    QVERIFY(criticalPeak <= 1.0);
}

void TestAnimations::offMeansTheEndStateAtOnce()
{
    Animations::setEnabled(false);
    QObject target;
    target.setProperty("offset", 0.0);
    QCOMPARE(Animations::animate(&target, "offset", 40.0, 0.32, Animations::easeInOut()), nullptr);
    QCOMPARE(target.property("offset").toDouble(), 40.0);
    QCOMPARE(Animations::animate(&target, "offset", 10.0, Animations::Spring(0.34, 0.9)), nullptr);
    QCOMPARE(target.property("offset").toDouble(), 10.0);
}

void TestAnimations::aNewTargetReplacesTheRunningAnimation()
{
    QObject target;
    target.setProperty("offset", 0.0);
    // QPointer turns null when the animation is deleted, and the 5 s duration keeps the animation
    // from finishing by itself before the next call.
    QPointer<QVariantAnimation> first
        = Animations::animate(&target, "offset", 100.0, 5, Animations::easeInOut());
    QVERIFY(first);
    // Only the second call runs with the switch off: it must end the first animation, which would
    // otherwise keep writing values on the way to 100.
    Animations::setEnabled(false);
    Animations::animate(&target, "offset", 20.0, 5, Animations::easeInOut());
    QTRY_VERIFY(!first);
    QCOMPARE(target.property("offset").toDouble(), 20.0);
    QTest::qWait(50); // nothing moves it on afterwards
    QCOMPARE(target.property("offset").toDouble(), 20.0);
}

QTEST_MAIN(TestAnimations)
#include "TestAnimations.moc"
