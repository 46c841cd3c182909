#pragma once
// The popover and the detached window each host one panel; a new panel replaces the old one.

#include <QLayout>
#include <QWidget>

// Puts `content` into `host`'s layout in place of `current`, which is deleted; `current` then
// names the new content.
inline void replacePanelContent(QWidget* host, QWidget*& current, QWidget* content)
{
    if (current == content)
        return;
    delete current;
    current = content;
    if (content)
        host->layout()->addWidget(content);
}
