#pragma once
// The small window that comes up under the tray icon while image files are dragged near the
// tray's screen edge. It never takes the focus and fades in and out; it lives only while shown.

#include "DropZonePanelView.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

class QPropertyAnimation;

class DropZonePanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr double fadeSeconds = 0.15;

    DropZonePanel(const QRect& frame, const DropZonePanelView::Appearance& appearance);

    DropZonePanelView* view() const { return m_view; }

    // Shows the panel transparent and fades it in.
    void present();
    // Takes the panel away, fading it first when animated, and deletes it afterwards.
    void dismiss(bool animated);

private:
    void fadeTo(double opacity);

    DropZonePanelView* m_view = nullptr;
    QPointer<QPropertyAnimation> m_fade;
};
