/*
 * Keeps a colour, shows it in a swatch child and exchanges it with the shared panel. A click on
 * the swatch runs openColorPanel(), which claims the panel, loads the well's colour and shows the
 * panel; picks return through applyPickedColor(). There m_suppressPanelEvents holds back the
 * echoes of opening, and colorToApply() decides whether a pick counts as a change before
 * colorPicked goes out.
 */
#include "ColorWell.h"

#include "BorderColorCoding.h"
#include "ColorPanelBridge.h"
#include "ColorSwatchButton.h"
#include "L10n.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "Retranslate.h"

#include <QColorDialog>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

ColorWell::ColorWell(const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_button(new ColorSwatchButton(this))
    , m_endSuppression(this)
{
    setFixedSize(44, 24);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    m_button->setSwatchColor(m_color);
    connect(m_button, &ColorSwatchButton::clicked, this, &ColorWell::openColorPanel);
    retranslateWith(this, [this] {
        setAccessibleName(L10n::t(L10nKey::colorPickerLabel));
        m_button->setAccessibleName(L10n::t(L10nKey::colorPickerLabel));
    });
}

// Leaves an open panel as it is, so applyPickedColor() can store a pick here without sending it
// back to the panel.
void ColorWell::setColor(const QColor& color)
{
    m_color = color;
    m_button->setSwatchColor(color);
}

void ColorWell::setSpokenName(const QString& name, const QString& description)
{
    for (QWidget* named : std::initializer_list<QWidget*> {this, m_button}) {
        named->setAccessibleName(name);
        named->setAccessibleDescription(description);
    }
}

void ColorWell::openColorPanel()
{
    if (!window()->isVisible())
        return;
    ColorPanelBridge& bridge = ColorPanelBridge::shared();
    // Claimed first: the colour set below must reach this well, not the one that had the panel.
    QPointer<QColorDialog> panel = bridge.claim(this);
    // Setting the panel to the well's colour reports that colour back; it must not be written as
    // a pick, nor anything the panel sends while it settles.
    m_suppressPanelEvents = true;
    panel->setCurrentColor(m_color);
    bridge.present(window());
    NotificationHub::shared().post(QString::fromLatin1(Notifications::colorPanelDidOpen));
    // Suppression ends only when this step runs, so picks arriving before it are dropped too. The
    // panel is held by a QPointer because it may be gone by then.
    m_endSuppression.schedule(0.02, [this, panel] {
        if (panel)
            panel->raise();
        m_suppressPanelEvents = false;
    });
}

void ColorWell::applyPickedColor(const QColor& picked)
{
    if (m_suppressPanelEvents)
        return;
    const auto chosen = colorToApply(picked, m_color);
    if (!chosen)
        return;
    // Stored before the signal, so a slot that reads color() already gets the new value.
    setColor(*chosen);
    Q_EMIT colorPicked(*chosen);
}

std::optional<QColor> ColorWell::colorToApply(const QColor& picked, const QColor& current)
{
    const QColor candidate = BorderColorCoding::pickerColor(picked, current);
    if (colorsEqual(current, candidate))
        return std::nullopt;
    const RGBTriple a = BorderColorCoding::rgbComponents(current);
    const RGBTriple b = BorderColorCoding::rgbComponents(candidate);
    // All three channels must be within one step for the pick to be dropped: from (100, 50, 20),
    // (101, 49, 20) is dropped and (102, 50, 20) is taken. A dropped pick leaves the current
    // colour alone, so small steps in a slow drag add up until one is taken.
    if (std::abs(a.red - b.red) <= 1 && std::abs(a.green - b.green) <= 1 && std::abs(a.blue - b.blue) <= 1)
        return std::nullopt;
    return candidate;
}

// Alpha is not compared. One 8-bit step is 1/255, about 0.0039, so neighbouring 8-bit colours
// still count as different.
bool ColorWell::colorsEqual(const QColor& a, const QColor& b)
{
    const QColor x = BorderColorCoding::srgbColor(a);
    const QColor y = BorderColorCoding::srgbColor(b);
    return std::abs(x.redF() - y.redF()) < 0.0005 && std::abs(x.greenF() - y.greenF()) < 0.0005
        && std::abs(x.blueF() - y.blueF()) < 0.0005;
}
