/*
 * Carries one content widget in a layout without margins and turns widget and native window events
 * into signals. Show, hide, activation, state and expose events lead to visibilityMayHaveChanged,
 * after which isShownAndUncovered gives the present answer. The closing flag forces that answer to
 * false from the close event until the next show or hide. Expose events come through a filter on
 * the native window, checked at each show.
 */
#include "PreviewImageEditFullscreenWindow.h"

#include "ImageEditText.h"
#include "PanelKeyWindow.h"
#include "Retranslate.h"

#include <QCloseEvent>
#include <QVBoxLayout>
#include <QWindow>

PreviewImageEditFullscreenWindow::PreviewImageEditFullscreenWindow()
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("previewImageEditFullscreenWindow"));
    // The editor it carries is the panel's, and so are its keys.
    PanelKeyWindow::markAsPanelPart(this);
    retranslateWith(this, [this] {
        setWindowTitle(QStringLiteral("Tessaline \u2013 ")
            + ImageEditText::value(QStringLiteral("Bild bearbeiten"), QStringLiteral("Edit Image"),
                {.fr = QStringLiteral("Modifier l’image"),
                    .es = QStringLiteral("Editar imagen"),
                    .it = QStringLiteral("Modifica immagine"),
                    .pt = QStringLiteral("Editar imagem"),
                    .nl = QStringLiteral("Afbeelding bewerken"),
                    .pl = QStringLiteral("Edycja obrazu"),
                    .ja = QStringLiteral("画像を編集"),
                    .zh = QStringLiteral("编辑图像"),
                    .sv = QStringLiteral("Redigera bild"),
                    .tr = QStringLiteral("Görseli düzenle")}));
    });
    setMinimumSize(minimumFrameSize);
    resize(initialContentSize);
    setAutoFillBackground(true);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void PreviewImageEditFullscreenWindow::setContent(QWidget* content)
{
    if (content == m_content)
        return;
    // Leaving the layout does not change the parent, so the old content must be hidden or it would
    // still be drawn here. It is deleted with this window unless its owner moves it out first.
    if (m_content) {
        m_layout->removeWidget(m_content);
        m_content->hide();
    }
    m_content = content;
    if (!content)
        return;
    m_layout->addWidget(content);
    content->show();
}

bool PreviewImageEditFullscreenWindow::isShownAndUncovered() const
{
    const QWindow* handle = windowHandle();
    // The handle is null until a native window exists, which counts as not shown.
    return isVisible() && !m_closing && !isMinimized() && handle && handle->isExposed();
}

bool PreviewImageEditFullscreenWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
        m_closing = false; // a close that found the window hidden ends here
        // Exposure can follow the show event, so the filter has to be in place by now to report
        // it.
        watchNativeWindow();
        Q_EMIT visibilityMayHaveChanged();
        break;
    case QEvent::Hide:
        m_closing = false;
        Q_EMIT visibilityMayHaveChanged();
        break;
    case QEvent::ActivationChange:
    case QEvent::WindowStateChange:
        Q_EMIT visibilityMayHaveChanged();
        break;
    default:
        break;
    }
    return handled;
}

bool PreviewImageEditFullscreenWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The native window's exposed state is already the new one when its expose event is sent.
    if (watched == m_watchedHandle && event->type() == QEvent::Expose)
        Q_EMIT visibilityMayHaveChanged();
    return QWidget::eventFilter(watched, event);
}

void PreviewImageEditFullscreenWindow::closeEvent(QCloseEvent* event)
{
    // Gone from here on: the host window that comes back takes activation from a window that is
    // still shown until this event returns.
    m_closing = true;
    Q_EMIT closing();
    QWidget::closeEvent(event);
}

void PreviewImageEditFullscreenWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Moves made by code arrive here as well as the user's, so a receiver cannot tell them apart.
    Q_EMIT frameChanged();
}

void PreviewImageEditFullscreenWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Q_EMIT frameChanged();
}

void PreviewImageEditFullscreenWindow::watchNativeWindow()
{
    QWindow* handle = windowHandle();
    // The native window can be replaced during the widget's life; the filter then moves to the new
    // one, and an unchanged one needs nothing.
    if (handle == m_watchedHandle)
        return;
    if (m_watchedHandle)
        m_watchedHandle->removeEventFilter(this);
    m_watchedHandle = handle;
    if (handle)
        handle->installEventFilter(this);
}
