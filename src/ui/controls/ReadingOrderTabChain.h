#pragma once
// Puts the Tab chain of a panel in reading order: section by section from the top, each section's
// rows from the top and each row from the left, so Tab and Shift+Tab walk the panel as it reads and
// come round at either end. Side-by-side cards (the two frames) are read one after the other, not
// row by row across both. The chain is built when the panel is shown and again once its layout has
// rested after a change, so controls that appear, vanish or move take their places.

#include "ScheduledStep.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class ReadingOrderTabChain : public QObject
{
    Q_OBJECT
public:
    // Orders the chain of `root` now and after every layout change of it, for as long as it lives.
    explicit ReadingOrderTabChain(QWidget* root);

    // The controls of `root` that take Tab focus themselves, shown or not, in reading order.
    static QList<QWidget*> readingOrder(QWidget* root);
    // Reading order of boxes: rows of boxes whose heights overlap by half the smaller one, from the
    // top; each row from the left. Returns indexes into `boxes`.
    static QList<int> orderOfBoxes(const QList<QRect>& boxes);

    // Sets the chain now.
    void apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();

    QPointer<QWidget> m_root;
    // The chain as last set, so an unchanged order costs no relinking.
    QList<QPointer<QWidget>> m_applied;
    bool m_pending = false;
    ScheduledStep m_afterLayout {this};
};
