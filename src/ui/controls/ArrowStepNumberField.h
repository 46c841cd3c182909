#pragma once
// A one-line field that edits a real: every keystroke that reads as a number is written at once,
// an edit that leaves no number of the field's kind (a pasted "-5" or "1e400") is refused, the arrow
// keys step it (ten steps with Shift), Return shows the formatted value and ends editing,
// and a click or focus selects the whole text. Bounds are the owner's business; an owner that keeps
// whole numbers takes integerValue().

#include "NumberFormatter.h"

#include <QLineEdit>

#include <optional>
#include <utility>

class ArrowStepNumberField : public QLineEdit
{
    Q_OBJECT
public:
    // The formatter, step and integer flag hold for the life of the field: an owner that switches
    // them (pixels to percent) makes a new field.
    ArrowStepNumberField(double value, NumberFormatter formatter, double step, bool isInteger,
        const QString& placeholder, QWidget* parent = nullptr);

    double value() const { return m_value; }
    int integerValue() const;
    // A change from the owner. While the user edits, the text follows it and the selection is kept;
    // the echo of the field's own edit leaves the text being typed alone.
    void setValue(double value);
    // No value under `smallest` is taken: typed, it is not written (it may be the start of a larger
    // one) and the end of editing shows the stored value again; stepped, the value stops there.
    void setSmallestValue(double smallest);

Q_SIGNALS:
    // The user typed a number or stepped the value. A text that is no number of the field's kind is
    // refused: the field shows what it showed before.
    void valueEdited(double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void textWasEdited(const QString& text);
    void stepValue(int direction, int multiplier);
    void showValue();
    void showText(const QString& text);
    void refuse();
    void rememberSelection();
    void replaceTextKeepingSelection(const QString& text);
    void scheduleSelectAll();

    double m_value;
    const NumberFormatter m_formatter;
    const double m_step;
    const bool m_isInteger;
    std::optional<double> m_smallest;
    // The text as the field last took or showed it, where a refused edit goes back to.
    QString m_shownText;
    // Start and length of the selection there (the cursor and no length when nothing is selected).
    std::pair<int, int> m_shownSelection {0, 0};
};
