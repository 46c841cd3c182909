#include "HexDigitsTextField.h"

#include "FieldFocus.h"
#include "L10n.h"
#include "PanelFonts.h"
#include "Retranslate.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>

HexDigitsTextField::HexDigitsTextField(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setAutoFillBackground(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    setFont(font);
    setPlaceholderText(QStringLiteral("RRGGBB"));
    connect(this, &QLineEdit::textEdited, this, &HexDigitsTextField::textWasEdited);
    retranslateWith(this, [this] {
        setAccessibleName(L10n::t(L10nKey::color));
        setAccessibleDescription(L10n::t(L10nKey::hexInputTooltip));
    });
}

void HexDigitsTextField::setBoundText(const QString& text)
{
    m_shownText = text;
    if (this->text() != text)
        setText(text);
}

bool HexDigitsTextField::canBeColorCode(const QString& text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    return digits.size() <= 6 && hexDigitCount(digits) == digits.size();
}

int HexDigitsTextField::hexDigitCount(const QString& text)
{
    int count = 0;
    for (const QChar c : text) {
        const char16_t u = c.toUpper().unicode();
        count += (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') ? 1 : 0;
    }
    return count;
}

void HexDigitsTextField::textWasEdited(const QString& text)
{
    // A text that is no colour code, such as a long paste, is refused whole rather than cut to
    // its first six digits.
    if (!canBeColorCode(text)) {
        const qsizetype added = text.size() - m_shownText.size();
        const int cursor
            = static_cast<int>(std::clamp<qsizetype>(cursorPosition() - added, 0, m_shownText.size()));
        setText(m_shownText);
        setCursorPosition(cursor);
        return;
    }
    m_shownText = text;
    Q_EMIT textChange(text);
    if (hexDigitCount(text) == 6) {
        m_lockInputUntil = Clock::shared().now() + seconds(1);
        scheduleSelectAll();
    }
}

namespace {
// A key that would put a character into the field (and so replace the selected code).
bool typesACharacter(const QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}
} // namespace

void HexDigitsTextField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        endEditing();
        clearFocus();
        event->accept();
        return;
    }
    // Only typing rests: Return, Esc and the editing keys act on the selected code as ever.
    if (Clock::shared().now() < m_lockInputUntil && typesACharacter(event)) {
        event->accept(); // dropped, not passed on to the panel behind
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Return ends the session and then takes the focus, whose loss ends it again: the owner commits
// once, so a colour edit is not applied and recorded twice.
void HexDigitsTextField::endEditing()
{
    if (!m_editing)
        return;
    m_editing = false;
    Q_EMIT editingEnd(text());
    Q_EMIT editingChanged(false);
}

void HexDigitsTextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (!m_editing) {
        m_editing = true;
        Q_EMIT editingChanged(true);
    }
    scheduleSelectAll();
}

void HexDigitsTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!isPassingFocusLoss(event->reason()))
        endEditing();
}

void HexDigitsTextField::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    scheduleSelectAll();
}

void HexDigitsTextField::scheduleSelectAll()
{
    QPointer<HexDigitsTextField> self(this);
    Clock::shared().schedule(Clock::Duration::zero(), this, [self] {
        if (self && self->hasFocus())
            self->selectAll();
    });
}
