#pragma once
// The shortcut sheet on paper: the application's icon and name over the sheet's title, and the
// group cards in a grid, black on white. It is laid out at twice its size in points, so every type
// size, 11.5 points included, is a whole number of pixels, which a printer keeps as it is; it
// never shows on screen and is drawn scaled onto the page.

#include "ShortcutCheatSheetGroup.h"

#include <QList>
#include <QSizeF>
#include <QWidget>

class QLabel;
class ShortcutCheatSheetGrid;

class ShortcutCheatSheetPrintView : public QWidget
{
public:
    // The sheet in points.
    static constexpr QSizeF sheetSize {720, 980};
    static constexpr double layoutScale = 2;
    static constexpr int defaultColumns = 2;
    static constexpr double defaultKeyColumnWidth = 120;

    ShortcutCheatSheetPrintView(const QList<ShortcutCheatSheetGroup>& groups, int columns = defaultColumns,
        double keyColumnWidth = defaultKeyColumnWidth, QWidget* parent = nullptr);

    ShortcutCheatSheetGrid* grid() const { return m_grid; }
    QLabel* appNameLabel() const { return m_appName; }
    QLabel* titleLabel() const { return m_title; }
    // Where the icon, the name and the grid end: what the sheet needs of its height, in its own
    // pixels, once laid out.
    int contentBottom() const;

    // Lays the sheet out as it will print.
    void layOut();
    // Draws the sheet as large as fits `target` (in the painter's coordinates), centred in it.
    void paintSheet(QPainter& painter, const QRectF& target);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_icon;
    QLabel* m_appName;
    QLabel* m_title;
    ShortcutCheatSheetGrid* m_grid;
};
