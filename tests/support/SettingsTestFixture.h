#pragma once
// What a settings test sets up around each test function: a private defaults file whose random looks
// start from one seed, and the settings read from it, on virtual time and a desktop whose scheme the
// test switches. A test class derives from it next to QObject and calls it from init() and cleanup().

#include "AppSettings.h"
#include "FakeSystemAppearance.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <memory>

class SettingsTestFixture
{
protected:
    // From init(): the defaults file, then the settings over it.
    void setUpSettingsTest();
    // From cleanup(): the settings first, then the defaults file.
    void tearDownSettingsTest();

    std::unique_ptr<TestDefaults> m_file;
    std::unique_ptr<AppSettings> m_settings;
    VirtualClock m_clock;
    FakeSystemAppearance m_appearance;
};
