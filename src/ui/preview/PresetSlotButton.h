#pragma once
// One slot of the preset bar: a tile with the swatch of the look stored in it and its number,
// green while its look is applied unchanged and red once the look has drifted from it. Released
// within 0.55 s a press is a tap (the bar applies the slot); held that long it is a long press
// (the bar saves the current look into it) with a white flash as the receipt, and its release
// then does nothing more. Files dragged over the tile light it up and can be dropped on it. The
// tile knows nothing of stores or settings: it reports what the user did and the bar decides.

#include "ColorScheme.h"
#include "LongPressRecognizer.h"
#include "PresetData.h"
#include "ScheduledStep.h"
#include "SecondActionButton.h"
#include "SelfDrawnText.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>

class QMimeData;

class PresetSlotButton : public QAbstractButton, public SelfDrawnText, public SecondActionButton
{
    Q_OBJECT
    Q_PROPERTY(double pressScale READ pressScale WRITE setPressScale)
    Q_PROPERTY(double markProgress READ markProgress WRITE setMarkProgress)
    Q_PROPERTY(double flashAmount READ flashAmount WRITE setFlashAmount)
    Q_PROPERTY(double dropHighlight READ dropHighlight WRITE setDropHighlight)

public:
    static constexpr int tileHeight = 54;
    static constexpr double longPressSeconds = 0.55;
    static constexpr double flashHoldSeconds = 0.28;
    static constexpr double pressedScale = 0.93;
    static constexpr QSizeF iconPlateSize {48, 34};
    static constexpr QSizeF iconSize {38, 26};

    // The tile's colours in one state of the slot.
    struct Colors
    {
        QColor fill;
        QColor stroke;
        QColor number;
        double lineWidth;
    };
    static Colors colors(bool isActive, bool isModified, bool isPressed, ColorScheme scheme);
    static QColor iconPlateFill(ColorScheme scheme);
    static QColor iconPlateStroke(ColorScheme scheme);
    // 15 for a look with rounded corners, else 8, whatever the slot's state.
    static double iconPlateRadius(const PresetData& preset);

    PresetSlotButton(int index, QWidget* parent = nullptr);

    int index() const { return m_index; }
    const PresetData& preset() const { return m_preset; }
    void setPreset(const PresetData& preset);
    bool isActive() const { return m_isActive; }
    bool isModified() const { return m_isModified; }
    // The slot's marks; the tile moves to its new colours over 0.18 s.
    void setMarks(bool isActive, bool isModified);
    QString tooltipText() const { return toolTip(); }
    void setTooltipText(const QString& text);
    ColorScheme colorScheme() const { return m_colorScheme; }
    double slotRadius() const { return m_slotRadius; }
    void setSlotRadius(double radius);
    // Called with the drag's data on a drop of local files; its answer is the drop's answer.
    void setOnDropFiles(std::function<bool(const QMimeData*)> onDropFiles);

    // From the first event of a press to its release.
    bool isPressed() const { return m_isPressed; }
    // From a long press until its flash has faded.
    bool isFlashing() const { return m_flashSave; }
    // While a drag of local files hovers over the tile.
    bool isDropTargeted() const { return m_isDropTargeted; }
    // The colours the tile shows now, between the old and the new marks while they move.
    Colors shownColors() const;

    double pressScale() const { return m_pressScale; }
    void setPressScale(double scale);
    double markProgress() const { return m_markProgress; }
    void setMarkProgress(double progress);
    double flashAmount() const { return m_flashAmount; }
    void setFlashAmount(double amount);
    double dropHighlight() const { return m_dropHighlight; }
    void setDropHighlight(double amount);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QString drawnText() const override;
    QFont drawnFont() const override;
    QRectF drawnTextArea() const override;

    // Saves into the slot as the long press does, flash included.
    void runSecondAction() override;
    L10nKey secondActionNameKey() const override { return L10nKey::presetSlotSaveA11yAction; }

Q_SIGNALS:
    // A press released before the long press fired; also the button pressed from the keyboard.
    void tapped();
    // A press held for the long-press time, while it is still held; also Shift+Space or
    // Shift+Return on the focused tile, and the screen reader's second action.
    void longPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The slot's number and its mark, for a screen reader.
    void nameForScreenReader();
    void setPressed(bool pressed);
    void triggerSaveFlash();
    void setDropTargeted(bool targeted);
    // The content's frames: the icon plate and the number under it, centred in the tile.
    QRectF iconPlateRect() const;
    QRectF numberRect() const;

    int m_index;
    PresetData m_preset;
    bool m_isActive = false;
    bool m_isModified = false;
    ColorScheme m_colorScheme = ColorScheme::light;
    double m_slotRadius = 9;
    std::function<bool(const QMimeData*)> m_onDropFiles;

    bool m_isPressed = false;
    bool m_flashSave = false;
    bool m_isDropTargeted = false;

    // The marks being moved away from; markProgress runs from them (0) to the current ones (1).
    bool m_fromActive = false;
    bool m_fromModified = false;
    double m_pressScale = 1;
    double m_markProgress = 1;
    double m_flashAmount = 0;
    double m_dropHighlight = 0;

    // Armed by each press for that press alone: its release cancels it, so a check can never
    // fire into a later press. Moving, however far, keeps the press.
    LongPressRecognizer m_longPress {this, longPressSeconds, std::nullopt, [this] { runSecondAction(); }};
    ScheduledStep m_flashReset {this};
};
