#pragma once
// One remembered colour of a frame: a small ring with the colour's disc inside. The ring is green
// while the frame colour comes from this slot and red once the colour has moved away from it. A
// click applies the slot; holding it for half a second stores the frame's colour into it, with a
// brief white flash as the receipt.

#include "ColorScheme.h"
#include "LongPressRecognizer.h"
#include "SecondActionButton.h"

#include <QAbstractButton>
#include <QColor>

class ColorSlotButton : public QAbstractButton, public SecondActionButton
{
    Q_OBJECT
    Q_PROPERTY(QColor ringFill READ ringFill WRITE setRingFill)
    Q_PROPERTY(QColor ringStroke READ ringStroke WRITE setRingStroke)
    Q_PROPERTY(double ringLineWidth READ ringLineWidth WRITE setRingLineWidth)
    Q_PROPERTY(double flashAmount READ flashAmount WRITE setFlashAmount)

public:
    // The ring's diameter; the widget leaves room around it for the flash to grow into.
    static constexpr int side = 20;
    static constexpr int margin = 2;
    static constexpr double longPressSeconds = 0.5;
    static constexpr double longPressSlop = 10;
    static constexpr double flashSeconds = 0.25;
    static constexpr double flashScale = 1.12;

    explicit ColorSlotButton(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool isActive() const { return m_isActive; }
    bool isModified() const { return m_isModified; }
    // The slot's marks; a change of either moves the ring to its new colours.
    void setMarks(bool isActive, bool isModified);
    // The tooltip's hint lines are also what a screen reader reads as the description.
    void setTooltipText(const QString& text);
    // What a screen reader calls the slot, such as "Frame 2 color slot 3"; it hears the slot's
    // colour and mark after it.
    void setSlotName(const QString& name);

    // True from a long press until the flash has passed.
    bool isFlashing() const { return m_flash; }

    // The ring's colours for a slot's marks; the first mark that holds wins.
    struct Ring
    {
        QColor fill;
        QColor stroke;
        double lineWidth;
    };
    static Ring ring(bool isActive, bool isModified, ColorScheme scheme);
    // The line around the colour disc: a faint dark hairline, or, for a colour close to the ring
    // and card around it (black in the dark appearance, white in the light one), a line that stands
    // out from them.
    static QColor usualDiscEdge();
    static QColor discEdge(const QColor& disc, const QColor& ringFill, ColorScheme scheme);

    // Stores into the slot as the long press does, flash included.
    void runSecondAction() override;
    L10nKey secondActionNameKey() const override { return L10nKey::colorSlotStoreA11yAction; }

    QColor ringFill() const { return m_ringFill; }
    void setRingFill(const QColor& color);
    QColor ringStroke() const { return m_ringStroke; }
    void setRingStroke(const QColor& color);
    double ringLineWidth() const { return m_ringLineWidth; }
    void setRingLineWidth(double width);
    double flashAmount() const { return m_flashAmount; }
    void setFlashAmount(double amount);

    QSize sizeHint() const override { return {side + 2 * margin, side + 2 * margin}; }

Q_SIGNALS:
    // A click, or the button pressed from the keyboard or by a screen reader.
    void tapped();
    // A long press, Shift+Space or Shift+Return on the focused slot, or the screen reader's second
    // action.
    void longPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void moveRing();
    void setFlash(bool on);
    void nameForScreenReader();

    QColor m_color = Qt::black;
    bool m_isActive = false;
    bool m_isModified = false;
    ColorScheme m_colorScheme = ColorScheme::light;
    bool m_flash = false;
    QString m_slotName;

    QColor m_ringFill;
    QColor m_ringStroke;
    double m_ringLineWidth = 0.6;
    double m_flashAmount = 0;

    LongPressRecognizer m_longPress {this, longPressSeconds, longPressSlop, [this] { runSecondAction(); }};
};
