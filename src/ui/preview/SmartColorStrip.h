#pragma once
// The one-line strip at the bottom of the borders section through which colours taken from the
// preview image reach the frames: a title button that switches smart colouring on and off, one chip
// per extracted colour with a hint under them, and a pill that names the current mode or pair,
// steps through them and shows the position in the cycle as dots. The strip holds no settings: it
// shows the content it is given and reports each action through its signals.

#include "ColorScheme.h"
#include "L10nKey.h"
#include "SmartColorStripContent.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QWidget>

#include <array>

class QLabel;
class SmartColorChip;
class SmartColorDots;
class SmartColorPill;

class SmartColorStrip : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double emphasis READ emphasis WRITE setEmphasis)
public:
    explicit SmartColorStrip(QWidget* parent = nullptr);

    void setContent(const SmartColorStripContent& content);
    const SmartColorStripContent& content() const { return m_content; }
    // The tooltip of each chip by position; a chip without a key of its own uses its mode's name.
    void setTooltipKeys(const QList<L10nKey>& keys);

    // The seven mode names, in the order of the extracted colours.
    static QList<L10nKey> defaultTooltipKeys();

    QAbstractButton* titleButton() const { return m_title; }
    // The chip at a position, shown only while there are colours.
    SmartColorChip* chip(int position) const { return m_chips[std::size_t(position)]; }
    QWidget* placeholderDiscs() const { return m_placeholders; }
    QLabel* hintLabel() const { return m_hint; }
    SmartColorPill* pill() const { return m_pill; }
    SmartColorDots* dots() const { return m_dots; }

    double emphasis() const { return m_emphasis; }
    void setEmphasis(double value);

    // The height at the width the strip has, once it has one: a hint that wraps in a crowded strip
    // makes it taller, and the panel sizes its window from these hints.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

Q_SIGNALS:
    // A chip was clicked (or held with one frame): its colour for the first frame.
    void onPickPrimary(const QColor& color);
    // A chip was held with two frames: its colour for the second frame.
    void onPickSecondary(const QColor& color);
    void onCycleNext();
    void onCyclePrev();
    void onToggle();

private:
    void showContent();
    void retranslate();

    SmartColorStripContent m_content;
    QList<L10nKey> m_tooltipKeys = defaultTooltipKeys();
    double m_emphasis = 0;
    bool m_shownActive = false;
    int m_hintedHeight = 0;

    QAbstractButton* m_title = nullptr;
    std::array<SmartColorChip*, SmartColorStripContent::chipCount> m_chips {};
    QWidget* m_placeholders = nullptr;
    QLabel* m_hint = nullptr;
    SmartColorPill* m_pill = nullptr;
    SmartColorDots* m_dots = nullptr;
};
