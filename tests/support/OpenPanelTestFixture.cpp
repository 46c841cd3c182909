/*
 * Installs the store, language, clock and notification log one after another, and removes them in
 * reverse before checking that suspensions and resumptions balance.
 */
#include "OpenPanelTestFixture.h"

#include "L10n.h"
#include "NotificationNames.h"

#include <QTest>

void OpenPanelTestFixture::setUpOpenPanelTest()
{
    m_defaults = std::make_unique<TestDefaults>();
    L10n::setSystemPreferredLanguages(QStringList {QStringLiteral("en-GB")});
    m_clock = std::make_unique<VirtualClock>();
    m_log = std::make_unique<NotificationLog>(
        std::initializer_list<const char*> {Notifications::suspendPopoverAutoClose,
            Notifications::resumePopoverAutoClose, Notifications::requestRealignPopover});
}

void OpenPanelTestFixture::tearDownOpenPanelTest()
{
    // Copied because the log is gone by the time of the check, which comes last: a failing
    // QCOMPARE returns at once and would skip any teardown after it.
    const QStringList posted = m_log->events();
    m_log.reset();
    m_clock.reset();
    L10n::setSystemPreferredLanguages(std::nullopt);
    m_defaults.reset();
    QCOMPARE(posted.count(QStringLiteral("resumePopoverAutoClose")),
        posted.count(QStringLiteral("suspendPopoverAutoClose")));
}
