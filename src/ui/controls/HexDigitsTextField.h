#pragma once
// The compact monospaced field for the six hexadecimal digits of a colour. It refuses an edit that
// can be no colour code, reports every other change and leaves filtering and committing to its
// owner; once six digits are present it selects them and takes no typed characters for a second, so
// a pasted or completed code is not typed over by accident. Return, Esc and the editing keys keep
// working meanwhile.

#include "Clock.h"

#include <QLineEdit>

class HexDigitsTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit HexDigitsTextField(QWidget* parent = nullptr);

    // The owner's text; shown whenever it differs from the field's, also while the user edits.
    void setBoundText(const QString& text);

    // The characters of `text` that are hexadecimal digits, in either case.
    static int hexDigitCount(const QString& text);
    // Whether `text` can be a colour code, complete or still being typed: up to six hexadecimal
    // digits, with a "#" before them and white space around allowed. Any other edit is refused and
    // the field shows what it showed before.
    static bool canBeColorCode(const QString& text);

Q_SIGNALS:
    // Every change the user makes, as typed.
    void textChange(const QString& text);
    // Once per editing session, with the text as it stands: on Return or when the focus leaves.
    void editingEnd(const QString& text);
    // True when an editing session begins, false when it ends (after editingEnd).
    void editingChanged(bool editing);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void textWasEdited(const QString& text);
    void endEditing();
    void scheduleSelectAll();

    QString m_shownText;
    Clock::TimePoint m_lockInputUntil = Clock::distantPast();
    bool m_editing = false;
};
