/*
 * Paints a red capsule whose opacity and scale both follow one animated value, the appearance.
 * setShown records the wanted state and starts the animation; each frame arrives through
 * setAppearance, which repaints and hides the widget once a fade-out has ended. Text, font and
 * padding are shared between the size hint and the painting, so the capsule fits its text.
 */
#include "PresetUnsavedBadge.h"

#include "Animations.h"
#include "L10n.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "Retranslate.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr double padX = 7;
constexpr double padY = 2;

QColor red(double alpha)
{
    QColor color = PanelColors::standardRed();
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}
} // namespace

PresetUnsavedBadge::PresetUnsavedBadge(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    retranslateWith(this, [this] {
        m_text = L10n::t(L10nKey::presetUnsaved);
        setAccessibleName(m_text);
        updateGeometry();
        update();
    });
}

void PresetUnsavedBadge::setShown(bool shown)
{
    // A repeated call with the same state leaves a running animation alone.
    if (shown == m_shown)
        return;
    m_shown = shown;
    // Showing comes before the fade-in, as a hidden widget paints nothing; hiding is left to
    // setAppearance.
    if (shown)
        show();
    Animations::animate(this, "appearance", shown ? 1.0 : 0.0, changeSeconds, Animations::easeInOut());
}

void PresetUnsavedBadge::setAppearance(double appearance)
{
    m_appearance = appearance;
    // Both tests are needed: a fade-in also passes through 0, and it must not hide the badge it
    // has just shown.
    if (appearance <= 0 && !m_shown)
        hide();
    update();
}

QFont PresetUnsavedBadge::drawnFont() const
{
    return panelFont(TypeRole::footnote, QFont::Medium);
}

QSize PresetUnsavedBadge::sizeHint() const
{
    const QFontMetricsF metrics(drawnFont());
    // Rounded up so a fraction is not cut off: an advance of 50.3 plus 14 of padding gives 65.
    return {int(std::ceil(metrics.horizontalAdvance(m_text) + 2 * padX)),
        int(std::ceil(metrics.height() + 2 * padY))};
}

QRectF PresetUnsavedBadge::drawnTextArea() const
{
    return QRectF(rect()).adjusted(padX, padY, -padX, -padY);
}

void PresetUnsavedBadge::paintEvent(QPaintEvent*)
{
    if (m_appearance <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_appearance);
    const QPointF centre = QRectF(rect()).center();
    // Half faded in, the scale is 0.88 + 0.12 * 0.5 = 0.94. The two translations around it keep
    // the centre fixed.
    const double scale = hiddenScale + (1 - hiddenScale) * m_appearance;
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);

    const QRectF capsule = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath path;
    path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.fillPath(path, red(0.08));
    painter.strokePath(path, QPen(red(0.25), 0.5));
    painter.setFont(drawnFont());
    painter.setPen(red(0.8));
    painter.drawText(drawnTextArea(), Qt::AlignCenter, m_text);
}
