#pragma once
// The part of a frame row that changes when the frames swap places: it holds the row's controls
// and, when its token changes, lets a picture of the old controls slide out toward an edge while
// the live ones slide in from the same edge, both fading, both clipped to this area so nothing
// moves over the row's header. Without an edge the controls are simply shown with their new values.

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>

class QGraphicsOpacityEffect;
class QVariantAnimation;

class ContentBlockTransition : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double progress READ progress WRITE setProgress)

public:
    static constexpr double transitionSeconds = 0.32;

    // Takes `content` as its one child.
    explicit ContentBlockTransition(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    int token() const { return m_token; }
    // A new token starts the transition: call it before the content takes its new values, so the
    // picture that slides out shows the old ones.
    void setToken(int token);
    std::optional<Qt::Edge> edge() const { return m_edge; }
    void setEdge(std::optional<Qt::Edge> edge) { m_edge = edge; }

    bool isTransitionRunning() const { return !m_outgoing.isNull(); }
    double progress() const { return m_progress; }
    void setProgress(double progress);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    void finish();
    // Where a block `share` of the way out toward the edge stands.
    QPoint offset(double share) const;

    QWidget* m_content;
    int m_token = 0;
    std::optional<Qt::Edge> m_edge;
    QPixmap m_outgoing;
    std::optional<Qt::Edge> m_runningEdge;
    double m_progress = 1;
    QPointer<QGraphicsOpacityEffect> m_fade;
    QPointer<QVariantAnimation> m_animation;
};
