/*
 * Ties one frame's five slot buttons to the shared colour store. Taps and long presses change the
 * store, and its three change signals bring showSlots, which redraws the row from what the store
 * then holds. The frame's own colour comes in through setCurrentColor and is what a long press
 * stores; a tapped slot's colour goes out through picked.
 */
#include "ColorSlotSwatches.h"

#include "BorderColorCoding.h"
#include "ColorSlotButton.h"
#include "ColorSlotStore.h"
#include "L10n.h"
#include "Retranslate.h"

#include <QHBoxLayout>

namespace {

QString hexText(const QColor& color)
{
    const RGBTriple c = BorderColorCoding::rgbComponents(color);
    return BorderColorCoding::hex(c.red, c.green, c.blue);
}

// The buttons leave room around their rings for the flash; the rings themselves stand 4 apart.
constexpr int ringSpacing = 4;

} // namespace

// The starting colour counts as already reported, so setting the same colour again tells the store
// nothing.
ColorSlotSwatches::ColorSlotSwatches(
    ColorSlotStore& store, int frameIndex, const QColor& currentColor, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_frameIndex(frameIndex)
    , m_currentColor(currentColor)
    , m_reportedHex(hexText(currentColor))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The margins of 2 on neighbouring buttons already put 4 between their rings, so the layout
    // adds 4 - 2 * 2 = 0.
    row->setSpacing(ringSpacing - 2 * ColorSlotButton::margin);
    for (int i = 0; i < slotCount; ++i) {
        auto* button = new ColorSlotButton(this);
        m_buttons[std::size_t(i)] = button;
        row->addWidget(button, 0, Qt::AlignVCenter);
        connect(button, &ColorSlotButton::tapped, this, [this, i] { tap(i); });
        connect(button, &ColorSlotButton::longPressed, this, [this, i] { storeInto(i); });
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&m_store, &ColorSlotStore::slotsChanged, this, &ColorSlotSwatches::showSlots);
    connect(&m_store, &ColorSlotStore::activeIndicesChanged, this, &ColorSlotSwatches::showSlots);
    connect(&m_store, &ColorSlotStore::modifiedIndicesChanged, this, &ColorSlotSwatches::showSlots);
    retranslateWith(this, [this] { showSlots(); });
}

QString ColorSlotSwatches::tooltip(int index, const QColor& color)
{
    // The order matters: ColorSlotButton::setTooltipText drops the first and last lines and takes
    // what is between them as the description.
    return QStringList {
        L10n::tf(L10nKey::colorSlotA11yFmt, index + 1), L10n::t(L10nKey::colorSlotTooltip), hexText(color)}
        .join(QLatin1Char('\n'));
}

void ColorSlotSwatches::setCurrentColor(const QColor& color)
{
    // Kept even when the hex text stays the same, so a long press stores the exact colour.
    m_currentColor = color;
    const QString hex = hexText(color);
    if (hex == m_reportedHex)
        return;
    // Noted before the store is told, so a call that comes back with the same colour stops at the
    // check above.
    m_reportedHex = hex;
    m_store.settingsDidChange(color, m_frameIndex, false);
}

void ColorSlotSwatches::setFrameName(const QString& name)
{
    if (name == m_frameName)
        return;
    m_frameName = name;
    showSlots();
}

void ColorSlotSwatches::showSlots()
{
    const QString frameName = !m_frameName.isEmpty()
        ? m_frameName
        : L10n::t(m_frameIndex == 0 ? L10nKey::frame1 : L10nKey::frame2);
    const std::optional<int> active = m_store.activeIndices().at(m_frameIndex);
    const std::optional<int> modified = m_store.modifiedIndices().at(m_frameIndex);
    for (int i = 0; i < slotCount; ++i) {
        ColorSlotButton* button = m_buttons[std::size_t(i)];
        const QColor color = m_store.color(i, m_frameIndex);
        button->setColor(color);
        // An empty optional equals no index, so without an active or modified slot no button is
        // marked.
        button->setMarks(active == i, modified == i);
        button->setTooltipText(tooltip(i, color));
        button->setSlotName(L10n::tf(L10nKey::frameColorSlotA11yFmt, frameName, i + 1));
    }
}

void ColorSlotSwatches::tap(int index)
{
    // Active before the colour changes, so the change that follows does not mark the slot modified.
    m_store.setActive(index, m_frameIndex);
    Q_EMIT picked(m_store.color(index, m_frameIndex));
}

// The button is not touched here; it shows the new colour once a store signal brings showSlots.
void ColorSlotSwatches::storeInto(int index)
{
    m_store.setColor(m_currentColor, index, m_frameIndex);
}
