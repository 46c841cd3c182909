/*
 * Turns mouse, keyboard and drag input on one tile into the signals tapped() and longPressed() and
 * a drop callback, and paints the tile from the state handed to it. A left press arms m_longPress,
 * and its release emits tapped() unless the hold became a long press. Press, mark, flash and drop
 * changes are animated through properties whose setters repaint, and paintEvent() combines their
 * present values. The tile never changes its look or marks by itself; they arrive through
 * setPreset() and setMarks().
 */
#include "PresetSlotButton.h"

#include "Animations.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "FocusRing.h"
#include "L10n.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "PresetIconView.h"
#include "Retranslate.h"
#include "SlotMarkText.h"
#include "Theme.h"

#include <QDragEnterEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double markChangeSeconds = 0.18;
constexpr double flashInSeconds = 0.07;
constexpr double flashOutSeconds = 0.18;
constexpr double dropHighlightSeconds = 0.14;
constexpr double contentInset = 4;
constexpr double contentSpacing = 2;
constexpr double numberPixels = 9;
const Animations::Spring pressSpring(0.2, 0.65);

// Scales the colour's own alpha instead of replacing it: a colour at 0.5 with a factor of 0.5 ends
// at 0.25.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * alpha));
    return color;
}

QColor mix(const QColor& from, const QColor& to, double t)
{
    const auto lerp = [t](float a, float b) { return static_cast<float>(a + (b - a) * t); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
        lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

QFont numberFont(bool marked)
{
    return panelFont(numberPixels, marked ? QFont::Bold : QFont::Normal);
}

} // namespace

PresetSlotButton::Colors PresetSlotButton::colors(
    bool isActive, bool isModified, bool isPressed, ColorScheme scheme)
{
    // Active is tested first, so a slot carrying both marks is drawn green.
    if (isActive) {
        const QColor green = PanelColors::standardGreen();
        return {withAlpha(green, 0.13), withAlpha(green, 0.55), withAlpha(green, 0.90), 1.5};
    }
    if (isModified) {
        const QColor red = PanelColors::standardRed();
        return {withAlpha(red, 0.10), withAlpha(red, 0.45), withAlpha(red, 0.75), 1.5};
    }
    // Only a neutral tile answers the press with its fill; a marked one keeps its colour.
    if (scheme == ColorScheme::dark)
        return {QColor::fromRgbF(0.19f, 0.20f, 0.23f, 0.98f * (isPressed ? 1.0f : 0.92f)),
            QColor::fromRgbF(1, 1, 1, 0.14f), QColor::fromRgbF(1, 1, 1, 0.58f), 0.5};
    // A press lifts the fill's alpha from about 0.95 to 0.99; stroke and number stay as they are.
    return {QColor::fromRgbF(0.95f, 0.958f, 0.972f, 0.99f * (isPressed ? 1.0f : 0.96f)),
        QColor::fromRgbF(0, 0, 0, 0.10f), withAlpha(PanelColors::secondaryText(scheme), 0.70), 0.5};
}

QColor PresetSlotButton::iconPlateFill(ColorScheme scheme)
{
    return SchemeColor {QColor::fromRgbF(0.995f, 0.997f, 1.0f, 0.99f), QColor::fromRgbF(0, 0, 0, 0.18f)}.in(
        scheme);
}

QColor PresetSlotButton::iconPlateStroke(ColorScheme scheme)
{
    return SchemeColor {QColor::fromRgbF(0, 0, 0, 0.09f), QColor::fromRgbF(1, 1, 1, 0.07f)}.in(scheme);
}

double PresetSlotButton::iconPlateRadius(const PresetData& preset)
{
    return preset.roundedCornersEnabled ? 15 : 8;
}

PresetSlotButton::PresetSlotButton(int index, QWidget* parent)
    : QAbstractButton(parent)
    , m_index(index)
{
    // Object names count from one like the drawn number, so index 0 is presetSlot1.
    setObjectName(QStringLiteral("presetSlot%1").arg(index + 1));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(tileHeight);
    setAcceptDrops(true);
    // Clicks must not take the keyboard from a field being typed in; Tab still reaches the slots.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    // The keyboard and a screen reader press the button as a whole: that is a tap.
    connect(this, &QAbstractButton::clicked, this, &PresetSlotButton::tapped);
    offerToAssistiveTechnology(staticMetaObject);
    themeWith(this, [this](const Theme& theme) {
        m_colorScheme = theme.scheme();
        update();
    });
    retranslateWith(this, [this] { nameForScreenReader(); });
}

void PresetSlotButton::setPreset(const PresetData& preset)
{
    if (preset == m_preset)
        return;
    m_preset = preset;
    update();
}

void PresetSlotButton::setMarks(bool isActive, bool isModified)
{
    if (isActive == m_isActive && isModified == m_isModified)
        return;
    // The old marks are kept before they are overwritten, because shownColors() fades away from
    // them. A change in the middle of a fade starts from the full colours of the latest marks, not
    // from the mixture on screen.
    m_fromActive = m_isActive;
    m_fromModified = m_isModified;
    m_isActive = isActive;
    m_isModified = isModified;
    // Set back before the animation starts, so shownColors() blends from the old marks instead of
    // returning the new colours at once.
    m_markProgress = 0;
    Animations::animate(this, "markProgress", 1.0, markChangeSeconds, Animations::easeInOut());
    nameForScreenReader();
    update();
}

void PresetSlotButton::nameForScreenReader()
{
    // The marks are visible only as colour, line width and font weight, so the accessible name has
    // to say them in words. It is rebuilt when the marks or the language change.
    setAccessibleName(
        SlotMarkText::withMarks(L10n::tf(L10nKey::presetSlotA11yFmt, m_index + 1), m_isActive, m_isModified));
}

void PresetSlotButton::setTooltipText(const QString& text)
{
    setToolTip(text);
    // The first line names the slot; the rest describes the look stored in it.
    const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
    // simplified() joins the remaining lines with single spaces: a name line followed by "Hold to
    // save" and "White" gives "Hold to save White". A text of one line leaves the description
    // empty.
    setAccessibleDescription(firstBreak < 0 ? QString() : text.mid(firstBreak + 1).simplified());
}

void PresetSlotButton::setSlotRadius(double radius)
{
    m_slotRadius = radius;
    update();
}

void PresetSlotButton::setOnDropFiles(std::function<bool(const QMimeData*)> onDropFiles)
{
    m_onDropFiles = std::move(onDropFiles);
}

PresetSlotButton::Colors PresetSlotButton::shownColors() const
{
    const Colors to = colors(m_isActive, m_isModified, m_isPressed, m_colorScheme);
    if (m_markProgress >= 1)
        return to;
    // Both ends of the fade use the present press state and scheme, so a press or a theme change
    // shows at once even during a fade. Halfway from a neutral to a marked tile the line is 1
    // wide, between 0.5 and 1.5.
    const Colors from = colors(m_fromActive, m_fromModified, m_isPressed, m_colorScheme);
    const double t = m_markProgress;
    return {mix(from.fill, to.fill, t), mix(from.stroke, to.stroke, t), mix(from.number, to.number, t),
        from.lineWidth + (to.lineWidth - from.lineWidth) * t};
}

void PresetSlotButton::setPressScale(double scale)
{
    m_pressScale = scale;
    update();
    // The tray draws the tile's shadow, which shrinks with it.
    if (parentWidget())
        parentWidget()->update();
}

void PresetSlotButton::setMarkProgress(double progress)
{
    m_markProgress = progress;
    update();
}

void PresetSlotButton::setFlashAmount(double amount)
{
    m_flashAmount = amount;
    update();
}

void PresetSlotButton::setDropHighlight(double amount)
{
    m_dropHighlight = amount;
    update();
}

QSize PresetSlotButton::sizeHint() const
{
    return {64, tileHeight};
}

QSize PresetSlotButton::minimumSizeHint() const
{
    return {int(iconPlateSize.width() + 2 * contentInset), tileHeight};
}

QString PresetSlotButton::drawnText() const
{
    return QString::number(m_index + 1);
}

QFont PresetSlotButton::drawnFont() const
{
    return numberFont(m_isActive || m_isModified);
}

QRectF PresetSlotButton::drawnTextArea() const
{
    return numberRect();
}

QRectF PresetSlotButton::iconPlateRect() const
{
    // Measured with the font in use, as a marked slot's bold number may differ in height from a
    // normal one.
    const double numberHeight = QFontMetricsF(drawnFont()).height();
    const double stack = iconPlateSize.height() + contentSpacing + numberHeight;
    // Plate, gap and number are centred as one block: a 40-pixel stack in a 50-pixel tile would
    // start at 5.
    const double top = (height() - stack) / 2;
    return {(width() - iconPlateSize.width()) / 2, top, iconPlateSize.width(), iconPlateSize.height()};
}

QRectF PresetSlotButton::numberRect() const
{
    const QRectF plate = iconPlateRect();
    const double numberHeight = QFontMetricsF(drawnFont()).height();
    return {contentInset, plate.bottom() + contentSpacing, width() - 2 * contentInset, numberHeight};
}

void PresetSlotButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    const QPointF centre = bounds.center();
    // The origin moves to the centre for the scaling and back again; without this the tile would
    // shrink towards its top left corner. Everything painted below scales along, so the rectangles
    // can stay in unscaled coordinates.
    painter.translate(centre);
    painter.scale(m_pressScale, m_pressScale);
    painter.translate(-centre);

    const Colors shown = shownColors();
    // A stroke lies half on each side of its path, so the path moves in by 0.75 for a marked tile
    // and 0.25 for a neutral one to keep the line inside the widget.
    const double inset = shown.lineWidth / 2;
    QPainterPath plate;
    plate.addRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), m_slotRadius, m_slotRadius);
    painter.fillPath(plate, shown.fill);
    painter.strokePath(plate, QPen(shown.stroke, shown.lineWidth));

    const QRectF iconPlate = iconPlateRect();
    const double plateRadius = iconPlateRadius(m_preset);
    QPainterPath iconPlatePath;
    iconPlatePath.addRoundedRect(iconPlate.adjusted(0.5, 0.5, -0.5, -0.5), plateRadius, plateRadius);
    painter.fillPath(iconPlatePath, iconPlateFill(m_colorScheme));
    painter.strokePath(iconPlatePath, QPen(iconPlateStroke(m_colorScheme), 1));
    QRectF icon(QPointF(), iconSize);
    icon.moveCenter(iconPlate.center());
    PresetIconView::paint(painter, icon, m_preset, m_colorScheme);

    painter.setFont(drawnFont());
    painter.setPen(shown.number);
    painter.drawText(numberRect(), Qt::AlignCenter, drawnText());

    // The flash comes after the number so that it veils the whole tile. At its peak the white is
    // 0.6 opaque in the light scheme and 0.18 in the dark one.
    if (m_flashAmount > 0) {
        const double alpha = (m_colorScheme == ColorScheme::dark ? 0.18 : 0.6) * m_flashAmount;
        QPainterPath flash;
        flash.addRoundedRect(bounds, m_slotRadius, m_slotRadius);
        painter.fillPath(flash, QColor::fromRgbF(1, 1, 1, static_cast<float>(alpha)));
    }
    if (m_dropHighlight > 0) {
        const QColor accent = PanelColors::accent();
        constexpr double lineWidth = 1.2;
        QPainterPath highlight;
        highlight.addRoundedRect(
            bounds.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2), m_slotRadius,
            m_slotRadius);
        painter.fillPath(highlight, withAlpha(accent, 0.16 * m_dropHighlight));
        QPen dashed(withAlpha(accent, 0.65 * m_dropHighlight), lineWidth);
        // Dashes are counted in line widths: 5 on, 4 off.
        dashed.setDashPattern({5 / lineWidth, 4 / lineWidth});
        painter.strokePath(highlight, dashed);
    }
    if (hasFocus()) {
        constexpr double ringInset = FocusRing::lineWidth / 2;
        QPainterPath ring;
        // The radius shrinks by the same amount as the rectangle, which keeps the ring parallel to
        // the tile's corners.
        ring.addRoundedRect(bounds.adjusted(ringInset, ringInset, -ringInset, -ringInset),
            m_slotRadius - ringInset, m_slotRadius - ringInset);
        FocusRing::paint(painter, ring);
    }
}

void PresetSlotButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    // A left press is not passed to the base class, so the mouse never leads to clicked(). If it
    // did, the connection made in the constructor would emit tapped() as well as
    // mouseReleaseEvent(), even after a long press.
    event->accept();
    // A second button's press during a press belongs to the press already armed.
    if (m_isPressed)
        return;
    setPressed(true);
    m_longPress.press(event->position());
}

void PresetSlotButton::mouseMoveEvent(QMouseEvent* event)
{
    // Moving, even far off the tile, neither cancels the press nor arms it again.
    if (m_isPressed)
        event->accept();
    else
        QAbstractButton::mouseMoveEvent(event);
}

void PresetSlotButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_isPressed) {
        QAbstractButton::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // The answer is fetched first and the tile let go next, so a listener to tapped() finds the
    // press already over.
    const bool wasLongPress = m_longPress.release();
    setPressed(false);
    // Wherever the pointer is now: a press that became a long press has done its work.
    if (!wasLongPress)
        Q_EMIT tapped();
}

void PresetSlotButton::keyPressEvent(QKeyEvent* event)
{
    // The second action's key is tried first. Other keys go to the base class, where Space leads
    // to clicked() and from there to tapped().
    if (!takeSecondActionKey(*event))
        QAbstractButton::keyPressEvent(event);
}

void PresetSlotButton::runSecondAction()
{
    // The signal goes out before the flash, so directly connected listeners have finished when the
    // flash begins.
    Q_EMIT longPressed();
    triggerSaveFlash();
}

void PresetSlotButton::hideEvent(QHideEvent* event)
{
    // A tile that goes away mid-press never sees its release: the press ends here, as nothing.
    if (m_isPressed) {
        // The result is dropped on purpose: hiding the tile must not count as a tap.
        m_longPress.release();
        setPressed(false);
    }
    // A drag may be over the tile as it goes away; without this the highlight could still be lit
    // when it is shown again.
    setDropTargeted(false);
    QAbstractButton::hideEvent(event);
}

void PresetSlotButton::setPressed(bool pressed)
{
    // The flag switches the colours at once, while the size follows through the spring.
    m_isPressed = pressed;
    Animations::animate(this, "pressScale", pressed ? pressedScale : 1.0, pressSpring);
    update();
}

void PresetSlotButton::triggerSaveFlash()
{
    m_flashSave = true;
    Animations::animate(this, "flashAmount", 1.0, flashInSeconds, QEasingCurve(QEasingCurve::InQuad));
    // The wait begins together with the fade-in, so those 0.07 seconds are part of
    // flashHoldSeconds.
    m_flashReset.schedule(flashHoldSeconds, [this] {
        m_flashSave = false;
        Animations::animate(this, "flashAmount", 0.0, flashOutSeconds, Animations::easeOut());
    });
}

void PresetSlotButton::setDropTargeted(bool targeted)
{
    // Hiding and dropping call this whether or not the tile is lit, and a request that changes
    // nothing starts no animation.
    if (targeted == m_isDropTargeted)
        return;
    m_isDropTargeted = targeted;
    Animations::animate(
        this, "dropHighlight", targeted ? 1.0 : 0.0, dropHighlightSeconds, Animations::easeInOut());
}

void PresetSlotButton::dragEnterEvent(QDragEnterEvent* event)
{
    // Only what the model can take in lights the tile up: local files, never text or web links.
    if (!BatchQueue::carriesDroppedFiles(event->mimeData())) {
        // Qt delivers no drop to a widget that did not accept the drag's entry.
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDropTargeted(true);
}

void PresetSlotButton::dragLeaveEvent(QDragLeaveEvent*)
{
    setDropTargeted(false);
}

void PresetSlotButton::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event when a drag ends in a drop, so the highlight has to be put out here.
    setDropTargeted(false);
    // Tested from left to right: data without files never reaches the callback, and a callback
    // that was not set is not called. What the callback returns decides whether the drag's source
    // hears that the drop was accepted.
    const bool taken = BatchQueue::carriesDroppedFiles(event->mimeData()) && m_onDropFiles
        && m_onDropFiles(event->mimeData());
    if (taken)
        event->acceptProposedAction();
    else
        event->ignore();
}
