#pragma once
// The tone curve of the adjustments, drawn through its points, whose heights the user drags. It
// never adds or removes a point: a drag moves one point up or down, a double-click puts one back
// on the diagonal, and every change reports the whole list at once, during the drag too.
// Its geometry runs with y upward (0 at the bottom edge), as the curve's levels do; the one
// conversion from the widget's downward y is at the mouse handlers and the painter's transform.

#include "ColorScheme.h"
#include "ToneCurvePoint.h"

#include <QList>
#include <QPainterPath>
#include <QWidget>

#include <optional>

class ToneCurveEditorView : public QWidget
{
    Q_OBJECT
public:
    explicit ToneCurveEditorView(QWidget* parent = nullptr);

    QList<ToneCurvePoint> points() const { return m_points; }
    // Points set from elsewhere (a preset, a reset, pasted adjustments); reports nothing.
    void setPoints(const QList<ToneCurvePoint>& points);
    bool isDark() const { return m_isDark; }

    std::optional<int> draggingIndex() const { return m_draggingIndex; }
    static constexpr double snapRadius = 16;
    static constexpr double dotRadius = 5;

    // Catmull-Rom through all points, the end tangents from the end segments; empty for fewer than
    // two points.
    static QPainterPath catmullRom(const QList<QPointF>& points);

    QSize sizeHint() const override { return {260, 140}; }

Q_SIGNALS:
    // Every change the mouse makes, and once more when a drag ends.
    void pointsChanged(const QList<ToneCurvePoint>& points);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The mouse's place with y upward from the bottom edge.
    QPointF curveSpace(const QPointF& widgetPosition) const;
    QPointF viewPoint(const ToneCurvePoint& point) const;
    std::optional<int> hitIndex(const QPointF& location) const;

    QList<ToneCurvePoint> m_points = ToneCurvePoint::neutralPoints();
    bool m_isDark = true;
    std::optional<int> m_draggingIndex;
};
