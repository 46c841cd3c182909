#pragma once
// Draws a histogram's three channels as filled curves over the strip's width, red on top, or the
// red bins alone in white for a black-and-white picture. Empty bins leave only the background.
// Its geometry runs with y upward (0 at the bottom edge); the painter's transform is the one
// conversion from the widget's downward y.

#include "ColorScheme.h"

#include <QList>
#include <QPainterPath>
#include <QWidget>

class HistogramView : public QWidget
{
    Q_OBJECT
public:
    explicit HistogramView(QWidget* parent = nullptr);

    QList<float> rBins() const { return m_rBins; }
    QList<float> gBins() const { return m_gBins; }
    QList<float> bBins() const { return m_bBins; }
    void setBins(const QList<float>& red, const QList<float>& green, const QList<float>& blue);
    bool isDark() const { return m_isDark; }
    bool isBlackAndWhite() const { return m_isBlackAndWhite; }
    void setBlackAndWhite(bool on);

    // The area under one channel's curve in a strip of `size`: from the bottom left through the
    // middle of every bin at its height to the bottom right.
    static QPainterPath curve(const QList<float>& bins, const QSizeF& size);

    QSize sizeHint() const override { return {260, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<float> m_rBins;
    QList<float> m_gBins;
    QList<float> m_bBins;
    bool m_isDark = true;
    bool m_isBlackAndWhite = false;
};
