#pragma once
// An invisible widget inside the preferences card that chains the card's focusable controls into a
// Tab loop in reading order (top row first, each row left to right), so Tab and Shift+Tab cycle
// through the card and never leave it. It rebuilds the loop one event-loop turn after every layout
// change of the card, so controls that appear, vanish or move are taken into account.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class PrefsKeyLoopConfigurator : public QWidget
{
    Q_OBJECT
public:
    // `rootId` is the object name of the widget whose controls form the loop.
    explicit PrefsKeyLoopConfigurator(const QString& rootId, QWidget* parent = nullptr);

    QString rootId() const { return m_rootId; }

    // A control's place in its root: the middle of its height and its left edge, y growing downwards.
    struct FocusEntry
    {
        double midY = 0;
        double minX = 0;
    };
    // Indexes of `entries` in reading order: sorted by y, a new row wherever the gap to the previous
    // entry exceeds half a pixel, each row ordered by x. Rows are grouped before ordering, so the
    // order is well defined even when y values drift by less than the tolerance along a row.
    static QList<int> readingOrder(const QList<FocusEntry>& entries);

    // The first widget, depth first and the widget itself before its children, named `id`.
    static QWidget* findView(const QString& id, QWidget* in);
    // From `from` up through its parents, the first widget the size of the preferences card.
    static QWidget* findCardRoot(QWidget* from);
    // Every widget in `root` (root included) that takes Tab focus, is shown and is not faded out,
    // children before their parent.
    static QList<QWidget*> collectFocusableViews(QWidget* root);

    // Builds the loop now; normally it runs on its own after layout changes.
    void configure();
    // The controls of the loop as last built, in order.
    QList<QWidget*> loop() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void scheduleConfigure();
    void watchRoot(QWidget* root);
    int loopIndexOf(QWidget* focused) const;

    QString m_rootId;
    QPointer<QWidget> m_watchedRoot;
    QList<QPointer<QWidget>> m_loop;
    bool m_configurePending = false;
};
