#pragma once
// The pill of the smart-colour strip: the current mode or pair between two chevrons, on a capsule
// in the accent colour while smart colouring is on. Its left and right halves step to the previous
// and the next variant. It keeps the width of the widest label it can show, so it does not jump
// as the user steps through them.

#include "ColorScheme.h"
#include "SelfDrawnText.h"

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

class SmartColorPill : public QWidget, public SelfDrawnText
{
    Q_OBJECT
    Q_PROPERTY(double emphasis READ emphasis WRITE setEmphasis)
public:
    explicit SmartColorPill(QWidget* parent = nullptr);

    // The label shown, and every label the pill must have room for.
    void setLabel(const QString& label, const QStringList& candidates);
    QString label() const { return m_label; }
    void setActive(bool active);
    bool isActive() const { return m_active; }

    QAbstractButton* previousHalf() const { return m_halves[0]; }
    QAbstractButton* nextHalf() const { return m_halves[1]; }
    // 0 inactive, 1 active; between the two while the change animates.
    double emphasis() const { return m_emphasis; }
    void setEmphasis(double value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QString drawnText() const override { return m_label; }
    QFont drawnFont() const override;
    QRectF drawnTextArea() const override;

Q_SIGNALS:
    void previousRequested();
    void nextRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double labelWidth() const;

    QString m_label;
    QStringList m_candidates;
    bool m_active = false;
    double m_emphasis = 0;
    ColorScheme m_scheme = ColorScheme::light;
    QAbstractButton* m_halves[2] = {nullptr, nullptr};
};
