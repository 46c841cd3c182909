#pragma once
// A row of segments of which one is chosen, the sheet's picker for the save mode, the destination
// and the size limit: the chosen segment is filled with the picker's tint. Each segment is a button
// of its own, so a screen reader names and presses it, and Tab reaches it.

#include "ColorScheme.h"

#include <QColor>
#include <QList>
#include <QWidget>

class QAbstractButton;

class PrefsSegmentedPicker : public QWidget
{
    Q_OBJECT
public:
    explicit PrefsSegmentedPicker(int segmentCount, QWidget* parent = nullptr);

    int segmentCount() const { return int(m_segments.size()); }
    QAbstractButton* segment(int index) const { return m_segments.value(index); }
    void setSegmentText(int index, const QString& text);

    int selectedIndex() const { return m_selected; }
    // The owner's value; shown, not reported.
    void setSelectedIndex(int index);
    void setTint(const QColor& tint);
    QColor tint() const { return m_tint; }

    static constexpr int height = 24;

Q_SIGNALS:
    // The user chose a segment other than the one shown.
    void indexChosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class PrefsSegment;
    QList<QAbstractButton*> m_segments;
    int m_selected = 0;
    QColor m_tint;
    ColorScheme m_colorScheme = ColorScheme::light;
};
