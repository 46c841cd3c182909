#pragma once
// What the open-panel tests set up around each test function: a private defaults file, British
// English, virtual time and a log of the popover's suspensions, resumptions and realignments. A test
// class derives from it next to QObject and calls it from init() and cleanup().

#include "NotificationLog.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QStringList>

#include <memory>

class OpenPanelTestFixture
{
protected:
    // From init(): the defaults file, the language, the clock and an empty log.
    void setUpOpenPanelTest();
    // From cleanup(): the log, the clock, the language and the defaults file; the test fails when a
    // suspension of the popover's auto-close was left without its resumption.
    void tearDownOpenPanelTest();

    // Suspensions, resumptions and realignments, in order; a test adds its completions.
    QStringList& events() { return m_log->events(); }

    std::unique_ptr<TestDefaults> m_defaults;
    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<NotificationLog> m_log;
};
