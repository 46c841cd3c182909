#pragma once
// The capsule button shown on top of the preview: a short white title on a coloured capsule with a
// soft shadow that deepens while the pointer is over it. The shadow is drawn in the button's margins.

#include <QAbstractButton>
#include <QColor>

class PreviewActionButton : public QAbstractButton
{
    Q_OBJECT
public:
    PreviewActionButton(const QString& title, const QColor& fill, QWidget* parent = nullptr);

    QColor fill() const { return m_fill; }
    void setFill(const QColor& fill);
    bool isHovering() const { return m_hovering; }
    // The capsule, inside the shadow's margins.
    QRect capsuleRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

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
