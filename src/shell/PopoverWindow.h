#pragma once
// The popover: a frameless, stay-on-top tool window that hangs from the tray icon and hosts the
// panel. It says when it loses activation and when it goes away; the controller decides the rest.

#include "PopoverPlacement.h"

#include <QFrame>

class PopoverWindow : public QFrame
{
    Q_OBJECT
public:
    explicit PopoverWindow(QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // Takes ownership; the popover has no content until the prewarm or the first opening.
    void setContent(QWidget* content);
    // The panel inside the edge this window draws around it: the window is that much larger.
    void resizeForPanel(int panelWidth, int panelHeight);
    int panelHeight() const { return height() - 2 * edgeWidth(); }

    // Where the popover hangs from, taken when the tray icon was clicked.
    const PopoverPlacement::Anchor& anchor() const { return m_anchor; }
    void setAnchor(const PopoverPlacement::Anchor& anchor) { m_anchor = anchor; }

Q_SIGNALS:
    void deactivated();
    void didClose();

protected:
    // The frame line and the layout's margin inside it, on each side.
    int edgeWidth() const;

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* m_content = nullptr;
    PopoverPlacement::Anchor m_anchor;
};
