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
    showText(NumberFieldText::displayText(m_value, m_formatter, m_isInteger));
    connect(this, &QLineEdit::textEdited, this, &ArrowStepNumberField::textWasEdited);
    // Where the cursor and selection stand in the text as taken: a refused edit puts them back.
    const auto moved = [this] {
        if (text() == m_shownText)
            rememberSelection();
    };
    connect(this, &QLineEdit::cursorPositionChanged, this, moved);
    connect(this, &QLineEdit::selectionChanged, this, moved);
}

void ArrowStepNumberField::rememberSelection()
{
    m_shownSelection
        = {hasSelectedText() ? selectionStart() : cursorPosition(), static_cast<int>(selectedText().size())};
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
        showText(shown);
    else if (!echo) // the echo would rewrite "2." as "2" under the user's fingers
        replaceTextKeepingSelection(shown);
}

void ArrowStepNumberField::replaceTextKeepingSelection(const QString& shown)
{
    const qsizetype oldLength = text().size();
    const int start = selectionStart();
    const qsizetype length = selectedText().size();
    showText(shown);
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

void ArrowStepNumberField::setSmallestValue(double smallest)
{
    m_smallest = smallest;
}

void ArrowStepNumberField::showText(const QString& text)
{
    m_shownText = text;
    if (this->text() != text)
        setText(text);
}

void ArrowStepNumberField::textWasEdited(const QString& typed)
{
    const auto kept = NumberFieldText::accepted(typed, m_isInteger);
    const auto value = kept ? NumberFieldText::value(*kept, m_formatter) : std::nullopt;
    // Digits too many for a real do not become a number by typing on.
    const bool noNumber
        = kept && !value && std::any_of(kept->cbegin(), kept->cend(), [](QChar c) { return c.isDigit(); });
    if (!kept || noNumber) {
        refuse();
        return;
    }
    if (*kept != typed) {
        // Only white space went; the cursor stays after the same characters.
        qsizetype leading = 0;
        while (leading < typed.size() && typed.at(leading).isSpace())
            ++leading;
        const int cursor
            = static_cast<int>(std::clamp<qsizetype>(cursorPosition() - leading, 0, kept->size()));
        showText(*kept);
        setCursorPosition(cursor);
    }
    m_shownText = *kept;
    rememberSelection();
    // A number under the smallest may still be the start of one the field takes.
    if (value && !(m_smallest && *value < *m_smallest)) {
        m_value = *value;
        Q_EMIT valueEdited(m_value);
    }
}

// The edit does not happen: the text, cursor and selection go back to what they were.
void ArrowStepNumberField::refuse()
{
    const auto [start, length] = m_shownSelection;
    setText(m_shownText);
    if (length > 0)
        setSelection(start, length);
    else
        setCursorPosition(start);
}

void ArrowStepNumberField::stepValue(int direction, int multiplier)
{
    m_value = NumberFieldText::stepped(m_value, direction, m_step, multiplier, m_isInteger);
    if (m_smallest)
        m_value = std::max(m_value, *m_smallest);
    Q_EMIT valueEdited(m_value);
    showValue();
    selectAll();
}

void ArrowStepNumberField::showValue()
{
    showText(NumberFieldText::displayText(m_value, m_formatter, m_isInteger));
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
