#pragma once
// The shortcut sheet inside the panel: a card over a dimmed backdrop with the sheet's badge, title,
// Print and Close in its header and the group cards below in a scrolling grid of one column, or two
// once the card is wide enough. It fades in while it rises into place and fades out where it
// stands; the owner decides when it shows and what Print and Close do.

#include "ColorScheme.h"
#include "ShortcutCheatSheetGroup.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QScrollArea;
class ShortcutCheatSheetGrid;
class ShortcutSheetToolbarButton;

class ShortcutCheatSheetOverlayView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double presence READ presence WRITE setPresence)
public:
    static constexpr int areaInset = 32;
    static constexpr int minimumCardSide = 320;
    static constexpr int twoColumnCardWidth = 860;
    static constexpr double cardRadius = 24;
    // How far the card rises while it fades in.
    static constexpr double insertionRise = 12;

    ShortcutCheatSheetOverlayView(
        const QList<ShortcutCheatSheetGroup>& groups, double keyColumnWidth, QWidget* parent = nullptr);

    // The card for an overlay of `area`: the area less the inset, never below the least side.
    static QSize cardSize(const QSize& area);
    static int columnCount(int cardWidth);

    ColorScheme colorScheme() const { return m_scheme; }
    const QList<ShortcutCheatSheetGroup>& groups() const { return m_groups; }
    void setGroups(const QList<ShortcutCheatSheetGroup>& groups);

    QWidget* card() const { return m_card; }
    QLabel* titleLabel() const { return m_title; }
    ShortcutSheetToolbarButton* printButton() const { return m_print; }
    ShortcutSheetToolbarButton* closeButton() const { return m_close; }
    QScrollArea* scrollArea() const { return m_scroll; }
    ShortcutCheatSheetGrid* grid() const { return m_grid; }

    // Shows the sheet with its insertion; takes the keyboard focus, so keys scroll the sheet.
    void present();
    // Hides it, with its removal unless `animated` is false.
    void dismiss(bool animated);
    bool isPresented() const { return m_presented; }

    // 0 hidden, 1 in place; animated between.
    double presence() const { return m_presence; }
    void setPresence(double value);

    QColor backdropColor() const;
    QColor cardFill() const;
    QColor cardStroke() const;
    QColor cardShadowColor() const;

Q_SIGNALS:
    void printRequested();
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // While the sheet is up, Tab and Shift+Tab go round its own controls and come round at either
    // end: the panel's controls behind it are out of reach, as they are for the pointer.
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void words();
    void applyColors();
    void rebuildGrid();
    void placeCard();
    QRect cardRect() const;
    void paintBackground(QPainter& painter) const;

    struct BackgroundKey
    {
        QSize size;
        QRect card;
        ColorScheme scheme = ColorScheme::light;
        qreal ratio = 1;
        bool operator==(const BackgroundKey&) const = default;
    };

    ColorScheme m_scheme;
    QList<ShortcutCheatSheetGroup> m_groups;
    double m_keyColumnWidth;
    bool m_presented = false;
    bool m_rising = false;
    double m_presence = 0;
    QGraphicsOpacityEffect* m_fade;
    QWidget* m_card;
    QWidget* m_badge;
    QLabel* m_title;
    ShortcutSheetToolbarButton* m_print;
    ShortcutSheetToolbarButton* m_close;
    QScrollArea* m_scroll;
    ShortcutCheatSheetGrid* m_grid;
    QPixmap m_background;
    BackgroundKey m_backgroundKey;
};
