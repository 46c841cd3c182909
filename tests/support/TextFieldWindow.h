#pragma once
// A small top-level window for key tests: a text field above a button, 300 × 200, not yet shown. A
// key pressed on it takes the application's key chain and then reaches the focused one of the two.

#include <QWidget>

class QLineEdit;
class QPushButton;

class TextFieldWindow : public QWidget
{
public:
    TextFieldWindow();

    QLineEdit* field() const { return m_field; }
    QPushButton* button() const { return m_button; }

private:
    QLineEdit* m_field = nullptr;
    QPushButton* m_button = nullptr;
};
