#pragma once
// The title line of an editor section: a short accent bar and the title in small bold capitals.
// Further controls of the line (the curve's presets) go into row().

#include "ColorScheme.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;

class EditorSectionHeader : public QWidget
{
    Q_OBJECT
public:
    // `spacing` between the bar, the title and whatever the row holds after them.
    explicit EditorSectionHeader(int spacing, QWidget* parent = nullptr);

    // Shown upper-cased.
    void setTitle(const QString& title);
    QString title() const { return m_titleText; }
    QHBoxLayout* row() const { return m_row; }
    QLabel* titleLabel() const { return m_title; }

private:
    QHBoxLayout* m_row;
    QWidget* m_bar;
    QLabel* m_title;
    QString m_titleText;
};
