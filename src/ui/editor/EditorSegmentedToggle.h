#pragma once
// A capsule of equally wide segments, one per option, with a highlight that slides under the
// selected one. Any kind of option fits: options are compared as values, their titles and icons
// are asked of the owner whenever the control draws, so they follow a language change.

#include "ColorScheme.h"
#include "SymbolGlyph.h"

#include <QList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

class EditorSegmentedToggle : public QWidget
{
    Q_OBJECT
    // The highlight's place in segments from the left; slides between whole numbers.
    Q_PROPERTY(double highlightPosition READ highlightPosition WRITE setHighlightPosition)
public:
    using Title = std::function<QString(const QVariant&)>;
    using Icon = std::function<std::optional<SymbolGlyph>(const QVariant&)>;

    // No width gives 200 points.
    EditorSegmentedToggle(QList<QVariant> options, Title title, std::optional<double> width, double height,
        double fontSize, QWidget* parent = nullptr);

    // By default no option has an icon.
    void setIcon(Icon icon);

    QList<QVariant> options() const { return m_options; }
    QVariant selection() const { return m_selection; }
    // A selection from the owner; the highlight slides there.
    void setSelection(const QVariant& option);
    // The first option equal to the selection, else 0.
    int selectedIndex() const;

    // The width of a segment: the control's width over the number of options (at least 1).
    double segmentWidth() const;
    // Where the highlight is drawn: 2 points inside its segment on each side, at full height.
    QRectF highlightRect() const;
    // The size of a segment's icon: 2 below the title's, never below 9.
    double iconSize() const;
    // The opacity of a segment's title over the text colour: 0.98 selected, 0.76 otherwise.
    double titleOpacity(int index) const;

    double highlightPosition() const { return m_highlightPosition; }
    void setHighlightPosition(double position);

    QSize sizeHint() const override;

Q_SIGNALS:
    // The user chose `option` (also the one already selected).
    void selectionEdited(const QVariant& option);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose(int index);
    void layoutSegments();
    void paintSegment(QPainter& painter, int index, const QRectF& area) const;

    QList<QVariant> m_options;
    Title m_title;
    Icon m_icon;
    double m_width;
    double m_height;
    double m_fontSize;
    bool m_isDark = true;
    QVariant m_selection;
    double m_highlightPosition = 0;
    QList<QAbstractButton*> m_segments;

    friend class EditorSegmentButton;
};
