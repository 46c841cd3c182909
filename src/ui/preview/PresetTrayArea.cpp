#include "PresetTrayArea.h"

#include "PresetTray.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

PresetTrayArea::PresetTrayArea(int slotCount, int spacing, QWidget* parent)
    : QWidget(parent)
    , m_content(new QWidget(this))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The hint wraps, so the open height depends on the width the bar gives.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* column = new QVBoxLayout(m_content);
    // The bar's gap under its header comes with the tray, so it folds away with it.
    column->setContentsMargins(0, spacing, 0, 0);
    column->setSpacing(spacing + hintGap);
    m_tray = new PresetTray(slotCount, m_content);
    column->addWidget(m_tray);
    m_hint = new QLabel(m_content);
    m_hint->setObjectName(QStringLiteral("presetHint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    m_hint->setTextFormat(Qt::PlainText);
    column->addWidget(m_hint);
    // A new hint text or font changes the content's height, which this area stands in for.
    m_content->installEventFilter(this);
}

bool PresetTrayArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        place();
        updateGeometry();
    }
    return QWidget::eventFilter(watched, event);
}

int PresetTrayArea::contentHeight(int width) const
{
    return m_content->layout()->totalHeightForWidth(width);
}

bool PresetTrayArea::hasHeightForWidth() const
{
    return true;
}

int PresetTrayArea::heightForWidth(int width) const
{
    return int(std::lround(m_reveal * contentHeight(width)));
}

QSize PresetTrayArea::sizeHint() const
{
    const int width = m_content->sizeHint().width();
    return {width, heightForWidth(width)};
}

void PresetTrayArea::setReveal(double reveal)
{
    m_reveal = std::clamp(reveal, 0.0, 1.0);
    setVisible(m_reveal > 0);
    // Fully open, the content is drawn as it is: an effect would draw it through a picture.
    if (m_reveal < 1 && !m_fade) {
        m_fade = new QGraphicsOpacityEffect(m_content);
        m_content->setGraphicsEffect(m_fade);
    } else if (m_reveal >= 1 && m_fade) {
        m_content->setGraphicsEffect(nullptr); // deletes it
        m_fade = nullptr;
    }
    if (m_fade)
        m_fade->setOpacity(m_reveal);
    place();
    updateGeometry();
}

void PresetTrayArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void PresetTrayArea::place()
{
    const int full = contentHeight(width());
    // The content hangs from the area's top edge and slides up under it as the area folds.
    const int hidden = int(std::lround((1 - m_reveal) * full));
    m_content->setGeometry(0, -hidden, width(), full);
}
