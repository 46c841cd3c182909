#pragma once
// One colour chip of the smart-colour strip: a disc of an extracted colour, ringed in the accent
// colour while the current mode or pair uses it. A click gives the colour to the first frame; held
// for half a second it goes to the second frame in double-frame mode (in single-frame mode a hold
// is a click). Either briefly enlarges the disc as feedback.

#include "L10nKey.h"
#include "LongPressRecognizer.h"
#include "SecondActionButton.h"

#include <QAbstractButton>
#include <QColor>

class SmartColorChip : public QAbstractButton, public SecondActionButton
{
    Q_OBJECT
    Q_PROPERTY(double discScale READ discScale WRITE setDiscScale)
    Q_PROPERTY(double ringOpacity READ ringOpacity WRITE setRingOpacity)
public:
    static constexpr int side = 24;
    static constexpr double longPressSeconds = 0.5;
    static constexpr double longPressSlop = 10;
    static constexpr double flashSeconds = 0.22;
    static constexpr double secondaryFlashSeconds = 0.28;
    static constexpr double flashScale = 1.18;
    static constexpr double secondaryFlashScale = 1.12;

    SmartColorChip(const QColor& color, L10nKey tooltipKey, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    L10nKey tooltipKey() const { return m_tooltipKey; }
    void setTooltipKey(L10nKey key);
    void setDoubleBorderEnabled(bool on) { m_doubleBorderEnabled = on; }
    bool isAutoActive() const { return m_autoActive; }
    void setAutoActive(bool active);

    bool isFlashing() const { return m_flash; }
    bool isFlashingSecondary() const { return m_flashSecondary; }
    // The disc's size against its resting size; follows the flashes.
    double discScale() const { return m_discScale; }
    void setDiscScale(double scale);
    double ringOpacity() const { return m_ringOpacity; }
    void setRingOpacity(double opacity);

    QSize sizeHint() const override { return {side, side}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // What a hold does: the colour to the second frame, or a click with one frame.
    void runSecondAction() override;
    bool hasSecondAction() const override { return m_doubleBorderEnabled; }
    L10nKey secondActionNameKey() const override { return L10nKey::smartColorSecondFrameA11yAction; }

Q_SIGNALS:
    // A click, or a hold in single-frame mode.
    void tapped();
    // A hold in double-frame mode; also Shift+Space or Shift+Return on the focused chip, and the
    // screen reader's second action.
    void longPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void tap();
    void setFlash(bool primary, bool on);
    void followFlashes();
    void retranslate();

    QColor m_color;
    L10nKey m_tooltipKey;
    bool m_doubleBorderEnabled = false;
    bool m_autoActive = false;
    bool m_flash = false;
    bool m_flashSecondary = false;
    double m_discScale = 1;
    double m_ringOpacity = 0;
    LongPressRecognizer m_hold {this, longPressSeconds, longPressSlop, [this] { runSecondAction(); }};
};
