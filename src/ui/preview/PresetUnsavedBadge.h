#pragma once
// The small red capsule in the preset bar's header that says the look has drifted from the slot it
// came from. It fades in and out while it grows from and shrinks to 0.88 of its size.

#include "SelfDrawnText.h"

#include <QWidget>

class PresetUnsavedBadge : public QWidget, public SelfDrawnText
{
    Q_OBJECT
    Q_PROPERTY(double appearance READ appearance WRITE setAppearance)

public:
    static constexpr double changeSeconds = 0.18;
    static constexpr double hiddenScale = 0.88;

    explicit PresetUnsavedBadge(QWidget* parent = nullptr);

    // Whether the badge is there or on its way; it leaves the layout once it has faded out.
    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    double appearance() const { return m_appearance; }
    void setAppearance(double appearance);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QString drawnText() const override { return m_text; }
    QFont drawnFont() const override;
    QRectF drawnTextArea() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    bool m_shown = false;
    double m_appearance = 0;
};
