#pragma once
// The panel's working area: the sections, and over them, while a workspace is open, a dimming layer
// and the workspace itself. The sections behind an open workspace fade almost out and take no input,
// so the workspace is the one thing the user works in.

#include "ColorScheme.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;

class PanelWorkingArea : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double blockedness READ blockedness WRITE setBlockedness)
public:
    static constexpr double blockedSectionsOpacity = 0.09;
    static constexpr double darkDimming = 0.28;
    static constexpr double lightDimming = 0.1;

    explicit PanelWorkingArea(QWidget* sections, QWidget* parent = nullptr);

    QWidget* sections() const { return m_sections; }
    // The workspace laid over the sections, at the area's size. It shows and hides itself with its
    // own transition; the sections dim while the area is blocked, whichever workspace blocks it.
    void setWorkspace(QWidget* workspace);
    QWidget* workspace() const { return m_workspace; }

    void setBlocked(bool blocked);
    bool isBlocked() const { return m_blocked; }

    // 0 with the sections in full view, 1 with them dimmed under the workspace; animated between.
    double blockedness() const { return m_blockedness; }
    void setBlockedness(double value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void takeSnapshot();
    void showLiveSections();

    QWidget* m_sections;
    QPointer<QWidget> m_workspace;
    QGraphicsOpacityEffect* m_fade;
    // The faded sections as a picture while they are blocked and settled; null while they are live.
    QPixmap m_snapshot;
    bool m_blocked = false;
    double m_blockedness = 0;
    ColorScheme m_colorScheme = ColorScheme::light;
};
