#include "ArrowStepNumberField.h"

#include "Clock.h"
#include "FieldFocus.h"
#include "NumberFieldText.h"

#include <QKeyEvent>
#include <QPointer>

#include <algorithm>

ArrowStepNumberField::ArrowStepNumberField(double value, NumberFormatter formatter, double step,
    bool isInteger, const QString& placeholder, QWidget* parent)
    : QLineEdit(parent)
    , m_value(value)
    , m_formatter(std::move(formatter))
    , m_step(step)
    , m_isInteger(isInteger)
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setPlaceholderText(placeholder);
    setText(NumberFieldText::displayText(m_value, m_formatter, m_isInteger));
    connect(this, &QLineEdit::textEdited, this, &ArrowStepNumberField::textWasEdited);
}

int ArrowStepNumberField::integerValue() const
{
    return NumberFieldText::clampedInteger(m_value);
}

void ArrowStepNumberField::setValue(double value)
{
    const bool echo = value == m_value;
    m_value = value;
    const QString shown = NumberFieldText::displayText(m_value, m_formatter, m_isInteger);
    if (text() == shown)
        return;
    if (!hasFocus())
        setText(shown);
    else if (!echo) // the echo would rewrite "2." as "2" under the user's fingers
        replaceTextKeepingSelection(shown);
}

void ArrowStepNumberField::replaceTextKeepingSelection(const QString& shown)
{
    const qsizetype oldLength = text().size();
    const int start = selectionStart();
    const qsizetype length = selectedText().size();
    setText(shown);
    if (start < 0 || length == 0)
        return;
    const bool wholeText = start == 0 && length == oldLength;
    QPointer<ArrowStepNumberField> self(this);
    Clock::shared().schedule(Clock::Duration::zero(), this, [self, wholeText, start, length] {
        if (!self)
            return;
        const qsizetype n = self->text().size();
        if (wholeText) {
            self->selectAll();
            return;
        }
        const qsizetype from = std::min<qsizetype>(start, n);
        const qsizetype to = std::min<qsizetype>(start + length, n);
        self->setSelection(static_cast<int>(from), static_cast<int>(std::max<qsizetype>(0, to - from)));
    });
}

void ArrowStepNumberField::textWasEdited(const QString& typed)
{
    const QString kept = NumberFieldText::sanitized(typed, m_isInteger);
    if (kept != typed) {
        // The cursor stays after the same kept characters it followed.
        const int cursor
            = static_cast<int>(NumberFieldText::sanitized(typed.left(cursorPosition()), m_isInteger).size());
        setText(kept);
        setCursorPosition(cursor);
    }
    if (const auto value = NumberFieldText::value(kept, m_formatter)) {
        m_value = *value;
        Q_EMIT valueEdited(m_value);
    }
}

void ArrowStepNumberField::stepValue(int direction, int multiplier)
{
    m_value = NumberFieldText::stepped(m_value, direction, m_step, multiplier, m_isInteger);
    Q_EMIT valueEdited(m_value);
    showValue();
    selectAll();
}

void ArrowStepNumberField::showValue()
{
    const QString shown = NumberFieldText::displayText(m_value, m_formatter, m_isInteger);
    if (text() != shown)
        setText(shown);
}

void ArrowStepNumberField::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        showValue();
        clearFocus();
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        stepValue(
            event->key() == Qt::Key_Up ? 1 : -1, event->modifiers().testFlag(Qt::ShiftModifier) ? 10 : 1);
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

// Focus and clicks end with the whole text selected, also when the click itself placed the cursor:
// the selection is asked for at once and twice more, after the click's own handling has settled.
void ArrowStepNumberField::scheduleSelectAll()
{
    QPointer<ArrowStepNumberField> self(this);
    for (const double delay : {0.0, 0.02, 0.08}) {
        Clock::shared().schedule(seconds(delay), this, [self] {
            if (self && self->hasFocus())
                self->selectAll();
        });
    }
}

void ArrowStepNumberField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    scheduleSelectAll();
}

void ArrowStepNumberField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!isPassingFocusLoss(event->reason()))
        showValue();
}

void ArrowStepNumberField::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    scheduleSelectAll();
}

void ArrowStepNumberField::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    scheduleSelectAll();
}
