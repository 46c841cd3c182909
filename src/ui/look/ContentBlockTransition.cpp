#include "ContentBlockTransition.h"

#include "Animations.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

ContentBlockTransition::ContentBlockTransition(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
{
    m_content->setParent(this);
    setSizePolicy(m_content->sizePolicy());
}

QSize ContentBlockTransition::sizeHint() const
{
    return m_content->sizeHint();
}

QSize ContentBlockTransition::minimumSizeHint() const
{
    return m_content->minimumSizeHint();
}

bool ContentBlockTransition::event(QEvent* event)
{
    // The content's own layout asks its parent to lay out again; this one has no layout to do it.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

void ContentBlockTransition::setToken(int token)
{
    if (token == m_token)
        return;
    m_token = token;
    if (!m_edge || !Animations::enabled() || !isVisible() || m_content->size().isEmpty()) {
        finish();
        return;
    }
    // A swap during a running one starts from the settled controls.
    if (m_animation)
        m_animation->stop();
    finish();
    m_outgoing = m_content->grab();
    m_runningEdge = m_edge;
    if (!m_fade) {
        m_fade = new QGraphicsOpacityEffect(this);
        m_content->setGraphicsEffect(m_fade);
    }
    setProgress(0);
    m_animation = Animations::animate(this, "progress", 1.0, transitionSeconds, Animations::easeInOut());
    if (m_animation)
        connect(m_animation, &QVariantAnimation::finished, this, &ContentBlockTransition::finish);
    else
        finish();
}

void ContentBlockTransition::setProgress(double progress)
{
    m_progress = progress;
    if (m_fade)
        m_fade->setOpacity(progress);
    place();
    update();
}

void ContentBlockTransition::finish()
{
    m_outgoing = QPixmap();
    m_runningEdge.reset();
    m_progress = 1;
    // The effect goes with the motion: it would otherwise draw the controls through an offscreen
    // buffer for as long as they live.
    if (m_fade) {
        m_content->setGraphicsEffect(nullptr);
        m_fade = nullptr;
    }
    place();
    update();
}

QPoint ContentBlockTransition::offset(double share) const
{
    if (!m_runningEdge)
        return {};
    const int dx = int(std::lround(share * width()));
    const int dy = int(std::lround(share * height()));
    switch (*m_runningEdge) {
    case Qt::LeftEdge:
        return {-dx, 0};
    case Qt::RightEdge:
        return {dx, 0};
    case Qt::TopEdge:
        return {0, -dy};
    case Qt::BottomEdge:
        return {0, dy};
    }
    return {};
}

void ContentBlockTransition::place()
{
    // The incoming block starts at the edge and comes to rest in place.
    m_content->setGeometry(QRect(offset(1 - m_progress), size()));
}

void ContentBlockTransition::resizeEvent(QResizeEvent*)
{
    place();
}

void ContentBlockTransition::paintEvent(QPaintEvent*)
{
    if (m_outgoing.isNull())
        return;
    QPainter painter(this);
    painter.setOpacity(1 - m_progress);
    painter.drawPixmap(offset(m_progress), m_outgoing);
}
