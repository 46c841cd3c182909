/*
 * Lays the settings over a seeded store and removes them first, while that store is still
 * installed.
 */
#include "SettingsTestFixture.h"

#include <QJsonObject>

void SettingsTestFixture::setUpSettingsTest()
{
    m_file = std::make_unique<TestDefaults>(QJsonObject {{"randomizeBordersSeed", "7"}});
    m_settings = std::make_unique<AppSettings>();
}

void SettingsTestFixture::tearDownSettingsTest()
{
    m_settings.reset();
    m_file.reset();
}
