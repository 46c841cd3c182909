#pragma once
// The chevron at the end of the preset bar's header that folds the bar to one line and opens it
// again: it points down while the bar is collapsed and up while it is open.

#include "ColorScheme.h"

#include <QAbstractButton>

class PresetCollapseButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int width = 22;
    static constexpr int height = 18;

    explicit PresetCollapseButton(QWidget* parent = nullptr);

    bool isCollapsed() const { return m_collapsed; }
    // What the chevron shows and what a screen reader calls the button.
    void setCollapsed(bool collapsed);

    QSize sizeHint() const override { return {width, height}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();

    bool m_collapsed = false;
    ColorScheme m_colorScheme = ColorScheme::light;
};
