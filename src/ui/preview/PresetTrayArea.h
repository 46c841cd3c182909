#pragma once
// The part of the preset bar that folds away: the tray of slots and the hint under it. Folding, it
// slides up under the header while it fades and gives up its height; unfolding, it comes down the
// same way. Its reveal runs from 0 (folded, hidden) to 1 (open).

#include <QWidget>

class PresetTray;
class QGraphicsOpacityEffect;
class QLabel;

class PresetTrayArea : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double reveal READ reveal WRITE setReveal)

public:
    // The hint's extra distance from the tray, on top of the bar's spacing.
    static constexpr int hintGap = 1;

    // `spacing`: the bar's gap above the tray, and with hintGap between the tray and the hint.
    PresetTrayArea(int slotCount, int spacing, QWidget* parent = nullptr);

    PresetTray* tray() const { return m_tray; }
    QLabel* hint() const { return m_hint; }
    double reveal() const { return m_reveal; }
    void setReveal(double reveal);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The open height of the tray and hint at that width.
    int contentHeight(int width) const;
    void place();

    QWidget* m_content;
    PresetTray* m_tray;
    QLabel* m_hint;
    QGraphicsOpacityEffect* m_fade = nullptr;
    double m_reveal = 1;
};
