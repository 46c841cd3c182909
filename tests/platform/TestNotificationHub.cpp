/*
 * Checks that a post on the shared hub reaches the subscribers of that name alone, and that a
 * subscription ends with its context object. The hub lives for the whole process, so both cases
 * tie their lambdas to a local QObject, whose end keeps them from hearing the posts of a later
 * case.
 */
#include "NotificationHub.h"
#include "NotificationNames.h"

#include <QTest>

class TestNotificationHub : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void subscribersHearOnlyTheirName();
    void subscriptionEndsWithItsContext();
};

void TestNotificationHub::subscribersHearOnlyTheirName()
{
    QObject context;
    QList<double> heights;
    int closes = 0;
    NotificationHub::shared().subscribe(Notifications::menuPreferredHeightDidChange, &context,
        [&](const QVariantMap& info) { heights.append(info.value("height").toDouble()); });
    NotificationHub::shared().subscribe(
        Notifications::requestClosePopover, &context, [&](const QVariantMap&) { ++closes; });
    NotificationHub::shared().post(Notifications::menuPreferredHeightDidChange, {{"height", 812.0}});
    NotificationHub::shared().post(Notifications::requestClosePopover);
    // Nobody here subscribes to this name, so it must change neither heights nor closes.
    NotificationHub::shared().post(Notifications::requestOpenPopover);
    QCOMPARE(heights, QList<double> {812.0});
    QCOMPARE(closes, 1);
}

void TestNotificationHub::subscriptionEndsWithItsContext()
{
    int calls = 0;
    {
        QObject context;
        // The lambda holds calls by reference, so calls is declared outside the block.
        NotificationHub::shared().subscribe(
            Notifications::requestOpenAbout, &context, [&](const QVariantMap&) { ++calls; });
        NotificationHub::shared().post(Notifications::requestOpenAbout);
    }
    NotificationHub::shared().post(Notifications::requestOpenAbout);
    QCOMPARE(calls, 1);
}

QTEST_GUILESS_MAIN(TestNotificationHub)
#include "TestNotificationHub.moc"
