#pragma once
// The capsule button shown on top of the preview: a short white title on a coloured capsule with a
// soft shadow that deepens while the pointer is over it. The shadow is drawn in the button's margins.
// Tab reaches it, and the focused one rings its capsule in the accent.

#include "SelfDrawnText.h"

#include <QAbstractButton>
#include <QColor>
#include <QMargins>

class PreviewActionButton : public QAbstractButton, public SelfDrawnText
{
    Q_OBJECT
public:
    PreviewActionButton(const QString& title, const QColor& fill, QWidget* parent = nullptr);

    QColor fill() const { return m_fill; }
    void setFill(const QColor& fill);
    bool isHovering() const { return m_hovering; }
    // The capsule, inside the shadow's margins.
    QRect capsuleRect() const;
    // Room for the hover shadow around the capsule: 6 pixels of blur, moved 1 down.
    static constexpr QMargins shadowMargins {6, 5, 6, 7};

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The title as drawn: shrunk to fit the capsule, down to 82 %, before it is cut short.
    QString drawnText() const override { return text(); }
    QFont drawnFont() const override;
    QRectF drawnTextArea() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor m_fill;
    bool m_hovering = false;
};
