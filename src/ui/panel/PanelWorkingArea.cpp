#include "PanelWorkingArea.h"

#include "Animations.h"
#include "Theme.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>

namespace {
// The workspaces open on the panel's interactive spring.
const Animations::Spring workspaceSpring(0.34, 0.9);
} // namespace

PanelWorkingArea::PanelWorkingArea(QWidget* sections, QWidget* parent)
    : QWidget(parent)
    , m_sections(sections)
    , m_fade(new QGraphicsOpacityEffect(this))
{
    m_sections->setParent(this);
    m_fade->setOpacity(1);
    m_fade->setEnabled(false);
    m_sections->setGraphicsEffect(m_fade);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    themeWith(this, [this](const Theme& theme) {
        m_colorScheme = theme.scheme();
        // The sections take the new colours in the same turn; the picture of them follows after.
        if (!m_snapshot.isNull()) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!m_snapshot.isNull())
                        takeSnapshot();
                    update();
                },
                Qt::QueuedConnection);
        }
        update();
    });
}

void PanelWorkingArea::setWorkspace(QWidget* workspace)
{
    if (m_workspace == workspace)
        return;
    if (m_workspace)
        m_workspace->hide();
    m_workspace = workspace;
    if (m_workspace) {
        m_workspace->setParent(this);
        m_workspace->setGeometry(rect());
        m_workspace->raise();
    }
}

void PanelWorkingArea::setBlocked(bool blocked)
{
    if (m_blocked == blocked)
        return;
    m_blocked = blocked;
    // Inert at once: a click during the fade must not reach a section that is going away.
    m_sections->setEnabled(!blocked);
    m_sections->setAttribute(Qt::WA_TransparentForMouseEvents, blocked);
    if (!blocked)
        showLiveSections();
    Animations::animate(this, "blockedness", blocked ? 1.0 : 0.0, workspaceSpring);
}

void PanelWorkingArea::showLiveSections()
{
    if (m_snapshot.isNull())
        return;
    m_snapshot = {};
    m_sections->show();
}

void PanelWorkingArea::takeSnapshot()
{
    m_snapshot = m_sections->grab();
}

void PanelWorkingArea::setBlockedness(double value)
{
    m_blockedness = std::clamp(value, 0.0, 1.0);
    // Once faded out the sections are drawn from a picture: live under a faded effect, every repaint
    // of the workspace above them (a new preview, each step of a slider) would render the whole of
    // them again, and they take no input while blocked anyway.
    if (m_blocked && m_blockedness >= 1) {
        if (m_snapshot.isNull()) {
            m_fade->setEnabled(false);
            takeSnapshot();
            m_sections->hide();
        }
    } else {
        showLiveSections();
        m_fade->setEnabled(m_blockedness > 0);
        m_fade->setOpacity(1 - (1 - blockedSectionsOpacity) * m_blockedness);
    }
    update();
}

QSize PanelWorkingArea::sizeHint() const
{
    return m_sections->sizeHint();
}

QSize PanelWorkingArea::minimumSizeHint() const
{
    return m_sections->minimumSizeHint();
}

bool PanelWorkingArea::event(QEvent* event)
{
    // The sections lie in no layout of this widget, so a change of their size reaches the panel's
    // layout only through here.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

void PanelWorkingArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_sections->setGeometry(rect());
    if (!m_snapshot.isNull())
        takeSnapshot();
    if (m_workspace)
        m_workspace->setGeometry(rect());
}

void PanelWorkingArea::paintEvent(QPaintEvent*)
{
    if (m_blockedness <= 0)
        return;
    // Painted under the faded sections rather than over them: at their opacity the order makes no
    // visible difference, and the workspace above stays undimmed either way.
    QPainter painter(this);
    const double dimming = m_colorScheme == ColorScheme::dark ? darkDimming : lightDimming;
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, float(dimming * m_blockedness)));
    if (!m_snapshot.isNull()) {
        painter.setOpacity(blockedSectionsOpacity);
        painter.drawPixmap(0, 0, m_snapshot);
    }
}
