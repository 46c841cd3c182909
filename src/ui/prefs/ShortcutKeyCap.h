#pragma once
// The key cap of one shortcut: its keys on a capsule, in whole pixel sizes only, so the same cap
// prints as it shows. Given less room than it would like, the text shrinks down to the style's
// least scale; below that the cap asks for the room it needs instead of cutting its text.

#include "SelfDrawnText.h"
#include "ShortcutCheatSheetStyle.h"

#include <QWidget>

class ShortcutKeyCap : public QWidget, public SelfDrawnText
{
public:
    ShortcutKeyCap(const QString& keys, const ShortcutCheatSheetStyle& style, QWidget* parent = nullptr);

    QString keys() const { return m_keys; }
    // The cap at the full text size, and at the least size it may shrink to.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QString drawnText() const override { return m_keys; }
    QFont drawnFont() const override;
    QRectF drawnTextArea() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize capSize(const QFont& font) const;
    QFont fontAtPixels(int pixels) const;

    QString m_keys;
    ShortcutCheatSheetStyle m_style;
};
