// The first row of the card: the interface language and launch at login, side by side.

#include "AppSettings.h"
#include "BarSwitch.h"
#include "BorderWorkflowModel.h"
#include "L10n.h"
#include "PreferencesOverlayView.h"
#include "PrefsGlyphButton.h"
#include "PrefsTile.h"
#include "Retranslate.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// Shared by both groups, so the two cards start from the same least height.
constexpr int groupMinimumHeight = 86;
// Stands in the menu for "no language stored", since an item's data needs some value; it must
// differ from every supported language code.
const QString systemEntry = QStringLiteral("system");
} // namespace

QWidget* PreferencesOverlayView::generalRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // Equal shares, whatever the two texts need.
    for (QWidget* group : {static_cast<QWidget*>(languageGroup()), static_cast<QWidget*>(autostartGroup())}) {
        group->setSizePolicy(QSizePolicy::Ignored, group->sizePolicy().verticalPolicy());
        layout->addWidget(group, 1, Qt::AlignTop);
    }
    return row;
}

// Builds the menu without selecting the stored language, which is left to refreshGeneral.
PrefsTile* PreferencesOverlayView::languageGroup()
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(10);
    auto* globe = new PrefsGlyphButton(PrefsGlyphButton::Glyph::globe, 14, false);
    tone(globe, Tone::secondary, 0.9);
    m_languageMenu = new QComboBox;
    m_languageMenu->setObjectName(QStringLiteral("prefsLanguageMenu"));
    // Has to stay the first item: the retranslation words row 0, and refreshGeneral falls back to
    // it. Its text is empty until then.
    m_languageMenu->addItem(QString(), systemEntry);
    // The separator takes up row 1, so the languages start at row 2. Rows are therefore matched by
    // their data and not by a position in the list of codes.
    m_languageMenu->insertSeparator(1);
    for (const QString& code : L10n::supportedLanguageCodes())
        m_languageMenu->addItem(L10n::languageDisplayName(code), code);
    row->addWidget(globe);
    row->addWidget(m_languageMenu, 1);

    // Only a pick by the user sends this, so selecting the stored language in refreshGeneral does
    // not write it again.
    connect(m_languageMenu, &QComboBox::activated, this, [this](int index) {
        const QString code = m_languageMenu->itemData(index).toString();
        // The setter switches the language, and every window words itself again.
        m_settings.setPreferredLanguageCode(code == systemEntry ? std::nullopt : std::optional(code));
    });
    retranslateWith(m_languageMenu, [this] {
        m_languageMenu->setItemText(0, L10n::t(L10nKey::languageSystem));
        m_languageMenu->setToolTip(L10n::t(L10nKey::prefsLanguageTooltip));
        m_languageMenu->setAccessibleName(L10n::t(L10nKey::prefsLanguageTitle));
    });
    PrefsTile* group = sectionCard(L10nKey::prefsLanguageTitle, groupMinimumHeight, content);
    group->setObjectName(QStringLiteral("prefsLanguageGroup"));
    return group;
}

PrefsTile* PreferencesOverlayView::autostartGroup()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* power = new PrefsGlyphButton(PrefsGlyphButton::Glyph::power, 14, false);
    tone(power, Tone::secondary, 0.9);
    QLabel* caption = makeText(12, QFont::Medium, Tone::primary, 1.0, true);
    m_autostartSwitch = new BarSwitch;
    m_autostartSwitch->setObjectName(QStringLiteral("prefsAutostartSwitch"));
    m_autostartSwitch->setFixedSize(32, 18);
    row->addWidget(power, 0, Qt::AlignVCenter);
    row->addWidget(caption, 1);
    row->addSpacing(10);
    row->addWidget(m_autostartSwitch, 0, Qt::AlignVCenter);
    column->addLayout(row);
    // Where a failed change says why: the status line lies under the sheet, out of sight.
    m_autostartFailure = makeText(10, QFont::Medium, Tone::red, 0.9, true);
    m_autostartFailure->setObjectName(QStringLiteral("prefsAutostartFailure"));
    // Stays hidden until autostartToggled has a reason to show.
    m_autostartFailure->hide();
    column->addWidget(m_autostartFailure);

    connect(m_autostartSwitch, &QAbstractButton::toggled, this, &PreferencesOverlayView::autostartToggled);
    retranslateWith(content, [this, content, caption] {
        caption->setText(L10n::t(L10nKey::autostartToggle));
        content->setToolTip(L10n::t(L10nKey::autostartToggle));
        m_autostartSwitch->setAccessibleName(L10n::t(L10nKey::autostartShort));
        m_autostartSwitch->setToolTip(L10n::t(L10nKey::autostartToggle));
    });
    PrefsTile* group = sectionCard(L10nKey::autostartShort, groupMinimumHeight, content);
    group->setObjectName(QStringLiteral("prefsAutostartGroup"));
    return group;
}

// The model has to act first, as the outcome is read from the setting afterwards. If the switch is
// turned on and the setting is still off, that counts as failed: the model's status text appears
// and the switch goes back to off. When the change holds, the text of an earlier failure is
// cleared and its label hidden.
void PreferencesOverlayView::autostartToggled(bool on)
{
    m_model.updateLaunchAtLogin(on);
    // The model puts the setting back when the login item could not follow; the switch then shows
    // the old position again (through the setting), and the reason shows here.
    const bool failed = m_settings.launchAtLogin() != on;
    m_autostartFailure->setText(failed ? m_model.statusText() : QString());
    m_autostartFailure->setVisible(failed);
    // Shows the setting and not the requested position, which differ after a failure.
    m_autostartSwitch->showValue(m_settings.launchAtLogin());
}

// Needs both groups built, as it uses their widgets. It leaves the failure label alone, so a
// reason stays readable through a refresh until the next toggle.
void PreferencesOverlayView::refreshGeneral()
{
    const QString selected = m_settings.preferredLanguageCode().value_or(systemEntry);
    // With no language stored this looks for the system entry and finds row 0. A stored code that
    // the menu lacks gives -1 and also ends on row 0, without changing the setting.
    const int index = m_languageMenu->findData(selected);
    const QSignalBlocker blocker(m_languageMenu);
    m_languageMenu->setCurrentIndex(index >= 0 ? index : 0);
    m_autostartSwitch->showValue(m_settings.launchAtLogin());
}
