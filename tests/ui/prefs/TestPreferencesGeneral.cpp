#include "AboutSheetView.h"
#include "AppSettings.h"
#include "BarSwitch.h"
#include "L10n.h"
#include "ModelTestFixture.h"
#include "PreferencesSheetHost.h"
#include "PrefsGlyphButton.h"

#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

// The first row of the sheet: the language menu, which re-words every window at once, and the
// launch-at-login switch, which writes or removes the autostart entry and says why when it cannot.
class TestPreferencesGeneral : public QObject, public ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void menuListsTheSystemAndTwelveLanguages();
    void aStoredLanguageIsShownByItsEntry();
    void choosingALanguageRewordsEveryWindowAtOnce();
    void theSwitchWritesAndRemovesTheAutostartEntry();
    void aFailedChangePutsTheSwitchBackAndSaysWhy();
    void captionIconsAreNoButtonsToAScreenReader();

private:
    void choose(QComboBox* menu, const QString& code);
    QString entryPath() const;

    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<PreferencesSheetHost> m_host;
};

void TestPreferencesGeneral::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", m_config->path().toUtf8());
    setUpModelTest();
    makePixelModel();
}

void TestPreferencesGeneral::cleanup()
{
    m_host.reset();
    tearDownModelTest();
    qunsetenv("XDG_CONFIG_HOME");
    m_config.reset();
}

void TestPreferencesGeneral::choose(QComboBox* menu, const QString& code)
{
    const int index = menu->findData(code);
    QVERIFY(index >= 0);
    menu->setCurrentIndex(index);
    Q_EMIT menu->activated(index);
}

QString TestPreferencesGeneral::entryPath() const
{
    return m_config->filePath(QStringLiteral("autostart/org.tessaline.Tessaline.desktop"));
}

void TestPreferencesGeneral::menuListsTheSystemAndTwelveLanguages()
{
    m_host = std::make_unique<PreferencesSheetHost>(*m_model);
    auto* menu = m_host->control<QComboBox>("prefsLanguageMenu");
    QCOMPARE(menu->count(), 14);
    QCOMPARE(menu->currentIndex(), 0);
    QCOMPARE(menu->currentText(), L10n::t(L10nKey::languageSystem));
    // The divider can never be chosen.
    const auto* items = qobject_cast<QStandardItemModel*>(menu->model());
    QVERIFY(items && !(items->item(1)->flags() & Qt::ItemIsEnabled));
    QStringList codes;
    for (int i = 2; i < menu->count(); ++i)
        codes << menu->itemData(i).toString();
    QCOMPARE(codes, L10n::supportedLanguageCodes());
    QCOMPARE(menu->itemText(2), QStringLiteral("Deutsch"));
    QCOMPARE(menu->itemText(10), QStringLiteral("日本語"));
}

void TestPreferencesGeneral::aStoredLanguageIsShownByItsEntry()
{
    m_model->settings().setPreferredLanguageCode(QStringLiteral("sv"));
    m_host = std::make_unique<PreferencesSheetHost>(*m_model);
    QCOMPARE(m_host->control<QComboBox>("prefsLanguageMenu")->currentData().toString(), QStringLiteral("sv"));
}

void TestPreferencesGeneral::choosingALanguageRewordsEveryWindowAtOnce()
{
    m_host = std::make_unique<PreferencesSheetHost>(*m_model);
    AboutSheetView about(0);
    about.show();
    auto* menu = m_host->control<QComboBox>("prefsLanguageMenu");
    auto* title = m_host->control<QLabel>("prefsTitle");
    auto* close = m_host->control<QPushButton>("prefsFooterClose");
    QCOMPARE(title->text(), QStringLiteral("Preferences"));

    choose(menu, QStringLiteral("de"));
    QCOMPARE(m_model->settings().preferredLanguageCode(), std::optional<QString>("de"));
    QCOMPARE(
        m_file->defaults().textValue(QStringLiteral("preferredLanguageCode")), std::optional<QString>("de"));
    QCOMPARE(title->text(), QStringLiteral("Einstellungen"));
    QCOMPARE(close->text(), QStringLiteral("Schließen"));
    QCOMPARE(about.closeButton()->text(), QStringLiteral("Schließen"));
    QCOMPARE(menu->currentData().toString(), QStringLiteral("de"));
    QCOMPARE(menu->itemText(0), QStringLiteral("System"));

    // The system entry clears the choice and returns to the system's language.
    choose(menu, QStringLiteral("system"));
    QVERIFY(!m_model->settings().preferredLanguageCode());
    QVERIFY(!m_file->defaults().textValue(QStringLiteral("preferredLanguageCode")));
    QCOMPARE(title->text(), QStringLiteral("Preferences"));
    QCOMPARE(about.closeButton()->text(), QStringLiteral("Close"));
    QCOMPARE(menu->currentIndex(), 0);
}

void TestPreferencesGeneral::theSwitchWritesAndRemovesTheAutostartEntry()
{
    m_host = std::make_unique<PreferencesSheetHost>(*m_model);
    auto* power = m_host->control<BarSwitch>("prefsAutostartSwitch");
    QVERIFY(!power->isChecked());

    QTest::mouseClick(power, Qt::LeftButton);
    QVERIFY(power->isChecked());
    QVERIFY(m_model->settings().launchAtLogin());
    QVERIFY(QFile::exists(entryPath()));
    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::statusAutostartEnabled));
    QVERIFY(!m_host->control<QLabel>("prefsAutostartFailure")->isVisible());

    QTest::mouseClick(power, Qt::LeftButton);
    QVERIFY(!power->isChecked());
    QVERIFY(!m_model->settings().launchAtLogin());
    QVERIFY(!QFile::exists(entryPath()));
    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::statusAutostartDisabled));
}

void TestPreferencesGeneral::aFailedChangePutsTheSwitchBackAndSaysWhy()
{
    // A file where the autostart folder belongs: the entry cannot be written.
    QFile blocker(m_config->filePath(QStringLiteral("autostart")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_host = std::make_unique<PreferencesSheetHost>(*m_model);
    auto* power = m_host->control<BarSwitch>("prefsAutostartSwitch");

    QTest::mouseClick(power, Qt::LeftButton);
    QVERIFY(!power->isChecked());
    QVERIFY(!m_model->settings().launchAtLogin());
    const QString failedPrefix
        = L10n::t(L10nKey::statusAutostartChangeFailedFmt).section(QStringLiteral("%1"), 0, 0);
    QVERIFY(m_model->statusText().startsWith(failedPrefix));
    // The status line is under the sheet, so the sheet says it too, beside the switch.
    auto* failure = m_host->control<QLabel>("prefsAutostartFailure");
    QVERIFY(failure->isVisible());
    QCOMPARE(failure->text(), m_model->statusText());

    // Once the folder can be made, the next try works and the reason goes away.
    QVERIFY(QFile::remove(blocker.fileName()));
    QTest::mouseClick(power, Qt::LeftButton);
    QVERIFY(power->isChecked());
    QVERIFY(!failure->isVisible());
}

void TestPreferencesGeneral::captionIconsAreNoButtonsToAScreenReader()
{
    // The globe and the power sign only stand beside their captions; the close buttons act.
    m_host = std::make_unique<PreferencesSheetHost>(*m_model);
    int icons = 0;
    int buttons = 0;
    for (PrefsGlyphButton* glyph : m_host->sheet().findChildren<PrefsGlyphButton*>()) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(glyph);
        QVERIFY(accessible);
        const bool icon = glyph->glyph() != PrefsGlyphButton::Glyph::closeCircle;
        if (icon) {
            ++icons;
            QVERIFY(accessible->role() != QAccessible::Button);
            QVERIFY(accessible->state().invisible);
        } else {
            ++buttons;
            QCOMPARE(accessible->role(), QAccessible::Button);
            QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
        }
    }
    QCOMPARE(icons, 2);
    QVERIFY(buttons >= 1);
}

QTEST_MAIN(TestPreferencesGeneral)
#include "TestPreferencesGeneral.moc"
