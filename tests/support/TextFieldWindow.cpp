/*
 * Stacks the field above the button in a layout that makes the window their parent, so it deletes
 * both.
 */
#include "TextFieldWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TextFieldWindow::TextFieldWindow()
    : m_field(new QLineEdit)
    , m_button(new QPushButton(QStringLiteral("Go")))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_field);
    layout->addWidget(m_button);
    resize(300, 200);
}
