#pragma once
// Shows the content of an open compact dropdown. Inline, the panel draws it itself: a rounded panel
// with an arrow pointing down at its button, opening upward over the content above the button and
// stacked above everything else in the button's window. In a popup window, as the detached window uses, the
// same content shows in a small window of its own above the button. The presenter knows nothing of what the
// content edits or of the flag that says the dropdown is open: its owner calls present() and dismiss() and
// hears when the dropdown went away by itself.

#include "ColorScheme.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>

class QWidget;

class CompactDropdownPresenter : public QObject
{
    Q_OBJECT
public:
    // Where the inline panel sits, in points across from the anchor's leading edge.
    struct InlinePlacement
    {
        // The panel's leading edge (negative: it reaches out to the left of the anchor).
        double panelLeft = 0;
        // The arrow's leading edge inside the panel.
        double arrowLeading = 0;
    };
    // The lower end of the inline panel's arrow lies this far above the anchor's lower edge.
    static constexpr double inlineRise = 34;
    static constexpr double arrowWidth = 18;
    static constexpr double arrowHeight = 9;

    // `content` is owned from now on and moves between the inline panel and the popup window.
    CompactDropdownPresenter(QWidget* anchor, QWidget* content, QObject* parent = nullptr);
    ~CompactDropdownPresenter() override;

    // Asked again each time the inline panel is placed, so it follows the anchor's measured width.
    void setInlinePlacement(std::function<InlinePlacement()> placement)
    {
        m_placement = std::move(placement);
    }
    // The point of the anchor, in fractions of its size, above which the popup window is centred.
    void setPopupAnchorPoint(QPointF unitPoint) { m_popupAnchor = unitPoint; }

    // Shows the content inline or in a popup window; while the anchor is not on screen, as soon as
    // it is.
    void present(bool inPopupWindow);
    void dismiss();
    bool isPresented() const { return m_presented; }
    // What shows the content now: the inline panel or the popup window; null while dismissed.
    QWidget* surface() const;

Q_SIGNALS:
    // The popup window closed by itself, on a click elsewhere or Escape. A dropdown whose anchor
    // leaves the screen stays presented and comes back with it.
    void dismissedByItself();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show();
    void hideSurfaces();
    void placeInline();
    void placePopup();
    void followAnchorAncestors(bool follow);
    void endByItself();

    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_inline;
    QPointer<QWidget> m_popup;
    std::function<InlinePlacement()> m_placement;
    QPointF m_popupAnchor {0.5, 0};
    bool m_presented = false;
    bool m_inPopupWindow = false;
    bool m_hidingOurselves = false;
    QList<QPointer<QWidget>> m_followed;
};
