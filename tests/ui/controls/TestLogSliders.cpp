/*
 * Moves the slider widgets by moveTo(), setValue() and arrow keys, and checks the value, the
 * handle position from 0 to 1 and the valueEdited signal. moveTo() acts as the user and reports a
 * changed value, while setValue() acts as the owner and places the handle silently. The widgets
 * are not shown, since none of this needs a window.
 */
#include "CornerPercentSlider.h"
#include "LogPixelSlider.h"
#include "LogSmallPercentSlider.h"

#include <QSignalSpy>
#include <QSlider>
#include <QTest>

// The slider widgets over their curves: they write what the user moves to, and only that.
class TestLogSliders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void movingWritesTheMappedValue();
    void valuesFromElsewhereMoveTheHandleWithoutWriting();
    void theValueItWroteLeavesTheHandleUnderThePointer();
    void valuesBeyondTheRangeSitAtTheEnd();
    void arrowKeysStepTheCornerRadiusByItsStep();
    void theTrackCarriesTheCallersName();
};

void TestLogSliders::movingWritesTheMappedValue()
{
    LogPixelSlider slider(1, 1500, 0.055);
    QSignalSpy written(&slider, &MappedSlider::valueEdited);
    slider.moveTo(0.5);
    slider.moveTo(0.9);
    slider.moveTo(0.9001); // still 700: nothing new to write
    // Close to the start the slider writes 0, which lies below the lower bound of 1 given to the
    // constructor.
    slider.moveTo(0.02);
    QCOMPARE(written.count(), 3);
    QCOMPARE(written.at(0).at(0).toDouble(), 30.0);
    QCOMPARE(written.at(1).at(0).toDouble(), 700.0);
    QCOMPARE(written.at(2).at(0).toDouble(), 0.0);
    QCOMPARE(slider.value(), 0.0);
}

void TestLogSliders::valuesFromElsewhereMoveTheHandleWithoutWriting()
{
    LogSmallPercentSlider slider(0.1, 20);
    QSignalSpy written(&slider, &MappedSlider::valueEdited);
    // 0 is below this slider's range of 0.1 to 20, so the handle rests at the start.
    slider.setValue(0);
    QCOMPARE(slider.position(), 0.0);
    slider.setValue(20);
    QCOMPARE(slider.position(), 1.0);
    QVERIFY(written.isEmpty());
    slider.moveTo(0); // the shadow's range start writes 0.1, never 0
    QCOMPARE(written.count(), 1);
    QCOMPARE(written.at(0).at(0).toDouble(), 0.1);
}

void TestLogSliders::theValueItWroteLeavesTheHandleUnderThePointer()
{
    LogPixelSlider slider(1, 1500, 0.055);
    // Sender and receiver share a thread, so setValue() runs inside moveTo(), before it returns.
    connect(&slider, &MappedSlider::valueEdited, &slider, &MappedSlider::setValue); // the binding's echo
    slider.moveTo(0.5); // writes 30, whose own place is about 0.51
    QCOMPARE(slider.value(), 30.0);
    // Placing the echoed 30 anew would pull the handle from 0.5 to about 0.51 during a drag.
    QCOMPARE(slider.position(), 0.5);
    slider.setValue(100);
    // A value that the slider did not write itself does move the handle; the tolerance allows for
    // 0.65 being a rounded figure.
    QVERIFY(std::abs(slider.position() - 0.65) < 1e-3);
}

void TestLogSliders::valuesBeyondTheRangeSitAtTheEnd()
{
    LogPixelSlider slider(1, 1500, 0.055);
    slider.setValue(4000);
    QCOMPARE(slider.position(), 1.0);
    CornerPercentSlider corner(0, 100, 1);
    corner.setValue(-20);
    QCOMPARE(corner.position(), 0.0);
}

void TestLogSliders::arrowKeysStepTheCornerRadiusByItsStep()
{
    CornerPercentSlider slider(0, 100, 1);
    slider.setValue(40);
    QSignalSpy written(&slider, &MappedSlider::valueEdited);
    // The keys go to the inner QSlider, found by its type, because that is the widget that handles
    // them.
    auto* track = slider.findChild<QSlider*>();
    QTest::keyClick(track, Qt::Key_Right);
    QTest::keyClick(track, Qt::Key_Right);
    QCOMPARE(written.count(), 2);
    // Two presses at a step of 1 take 40 to 41 and then 42, with one write each.
    QCOMPARE(slider.value(), 42.0);
}

void TestLogSliders::theTrackCarriesTheCallersName()
{
    LogPixelSlider slider(1, 1500, 0.055);
    slider.setAccessibleLabel("Frame width");
    slider.setToolTip("Width of the frame");
    auto* track = slider.findChild<QSlider*>();
    // Label and tooltip are set on the outer widget but must arrive at the inner track.
    QCOMPARE(track->accessibleName(), QString("Frame width"));
    QCOMPARE(track->toolTip(), QString("Width of the frame"));
}

QTEST_MAIN(TestLogSliders)
#include "TestLogSliders.moc"
