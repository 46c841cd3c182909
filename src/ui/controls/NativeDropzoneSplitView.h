#pragma once
// Two panes side by side with a divider the user drags, as the panel splits its immediate drop zone
// from its preview drop zone. The trailing pane's share of the width is the caller's stored value:
// the view places the divider from it and writes it back while the user drags, both within the
// limits of the panes' minimum widths.

#include <QWidget>

class NativeDropzoneSplitView : public QWidget
{
    Q_OBJECT
public:
    // Takes both panes as its children.
    NativeDropzoneSplitView(QWidget* leading, QWidget* trailing, QWidget* parent = nullptr);

    double fraction() const { return m_fraction; }
    // The stored share, set from elsewhere; it moves the divider unless a drag is under way.
    void setFraction(double fraction);
    bool isResizing() const { return m_dragging; }

    double minLeadingWidth() const { return m_minLeadingWidth; }
    void setMinLeadingWidth(double width);
    double minTrailingWidth() const { return m_minTrailingWidth; }
    void setMinTrailingWidth(double width);
    double dividerWidth() const { return m_dividerWidth; }
    void setDividerWidth(double width);

    // The leading pane's width, which is where the divider starts.
    double dividerPosition() const { return m_leadingWidth; }

Q_SIGNALS:
    // The share the divider now stands for, whenever it differs from the stored one.
    void fractionEdited(double fraction);
    // True while the user drags the divider.
    void resizingChanged(bool resizing);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class SplitDivider;
    double sharedWidth() const;
    void applyFractionIfNeeded(bool force);
    void syncFraction();
    void placeDivider(double leadingWidth);
    void layoutPanes();
    void beginDividerDrag();
    void dragDividerTo(double proposedPosition);
    void endDividerDrag();

    QWidget* m_leading;
    QWidget* m_trailing;
    QWidget* m_divider;
    double m_fraction = 0.5;
    double m_minLeadingWidth = 0;
    double m_minTrailingWidth = 0;
    double m_dividerWidth = 14;
    double m_leadingWidth = 0;
    bool m_dragging = false;
};
