#pragma once
// The editor's screen as it lies over the panel's sections: inset from the panel's edges, rising into
// place while it fades in and sinking a little while it fades out, on the panel's interactive
// spring. It draws nothing itself; the screen's cards and the dimmed sections show around them.

#include <QWidget>

class ImageEditWorkspaceView;
class QGraphicsOpacityEffect;

class ImageEditWorkspaceOverlay : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double presence READ presence WRITE setPresence)
public:
    static constexpr double insertionRise = 18;
    static constexpr double removalDrop = 10;

    explicit ImageEditWorkspaceOverlay(QWidget* parent = nullptr);

    ImageEditWorkspaceView* workspace() const { return m_workspace; }

    // 8 points in the panel, 2 while the large window is asked for.
    void setInset(double inset);
    double inset() const { return m_inset; }

    // Shows or hides the screen, animated when `animated` and the overlay is on screen.
    void setWanted(bool wanted, bool animated);
    bool isWanted() const { return m_wanted; }

    // 0 gone, 1 in place.
    double presence() const { return m_presence; }
    void setPresence(double value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    ImageEditWorkspaceView* m_workspace;
    QGraphicsOpacityEffect* m_fade;
    double m_inset = 8;
    double m_presence = 0;
    bool m_wanted = false;
    bool m_rising = false;
};
