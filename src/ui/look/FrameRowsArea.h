#pragma once
// Where the frame rows stand: one full-width row for a single frame; for two frames two half-width
// rows with the swap button between them. The second row and the swap button come and go with the
// panel's two visibility flags, each on its own curve, and the first row's width follows them.

#include "ColorScheme.h"

#include <QPixmap>
#include <QRectF>
#include <QWidget>

class FrameLayerRow;
class FrameSwapButton;

// Where everything stands for a width and the two flags, once the motion has settled.
struct FrameRowsGeometry
{
    static constexpr double swapColumnWidth = 34;
    static constexpr double gap = 10;
    static constexpr double swapButtonTop = 52;
    static constexpr double hiddenRowLift = 50;

    double half = 0;
    double primaryWidth = 0;
    QRectF firstRow;
    QRectF swapColumn;
    QRectF secondRow; // where it stands while shown

    static FrameRowsGeometry compute(
        double width, double rowHeight, bool secondaryVisible, bool swapControlVisible);
};

class FrameRowsArea : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double primaryWidth READ primaryWidth WRITE setPrimaryWidth)
    Q_PROPERTY(double secondaryReveal READ secondaryReveal WRITE setSecondaryReveal)
    Q_PROPERTY(double swapReveal READ swapReveal WRITE setSwapReveal)

public:
    // The rows are shorter in a panel that is short of height.
    static constexpr int rowHeight = 116;
    static constexpr int shortRowHeight = 112;
    static constexpr double shortPanelBelow = 760;
    static int rowHeightFor(double boundedWindowHeight);

    // Takes the two rows and the swap button as its children.
    FrameRowsArea(
        FrameLayerRow* first, FrameLayerRow* second, FrameSwapButton* swap, QWidget* parent = nullptr);

    void setRowHeight(int height);
    int currentRowHeight() const { return m_rowHeight; }
    void setSecondaryVisible(bool visible);
    void setSwapControlVisible(bool visible);
    bool isSecondaryVisible() const { return m_secondaryVisible; }
    bool isSwapControlVisible() const { return m_swapControlVisible; }

    // The arrangement the rows are moving toward.
    FrameRowsGeometry settledGeometry() const;

    double primaryWidth() const { return m_primaryWidth; }
    void setPrimaryWidth(double width);
    double secondaryReveal() const { return m_secondaryReveal; }
    void setSecondaryReveal(double reveal);
    double swapReveal() const { return m_swapReveal; }
    void setSwapReveal(double reveal);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void settlePrimaryWidth(bool animated);
    void place();
    void takeSecondRowPicture();

    FrameLayerRow* m_first;
    FrameLayerRow* m_second;
    FrameSwapButton* m_swap;
    QWidget* m_secondGhost;
    int m_rowHeight = rowHeight;
    bool m_secondaryVisible = false;
    bool m_swapControlVisible = false;
    double m_primaryWidth = 0;
    double m_secondaryReveal = 0;
    double m_swapReveal = 0;
};
