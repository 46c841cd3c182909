#pragma once
// The drop-zone panel's content: a callout that points at the tray icon and takes the dropped
// image files. It shows the current frame colours as dots beside its subtitle.

#include "DropZoneGeometry.h"

#include <QColor>
#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>

class QMimeData;

class DropZonePanelView : public QWidget
{
    Q_OBJECT
public:
    struct Appearance
    {
        int arrowX = 160;
        DropZoneGeometry::Edge edge = DropZoneGeometry::Edge::top;
        QColor primaryColor;
        QColor secondaryColor;
        bool doubleBorderEnabled = false;
    };

    // Only the controller makes one, with all its values.
    DropZonePanelView(const Appearance& appearance, QWidget* parent);

    // Called with the accepted URLs of a drop, from inside the drop's handling.
    std::function<void(const QList<QUrl>&)> onDropURLs;

    bool isHighlighted() const { return m_isHighlighted; }
    const Appearance& appearance() const { return m_appearance; }

    // The local file URLs a drag carries; none when it carries no file.
    static QList<QUrl> fileURLs(const QMimeData* mimeData);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHighlighted(bool highlighted);

    Appearance m_appearance;
    bool m_isHighlighted = false;
};
