#pragma once
// Words a widget in one place: the texts are set when it is built and set again on every language
// change, so a change re-words every window of the application at once.

#include <QObject>

#include <functional>

// Runs `words` now and after every language change, for as long as `owner` lives.
void retranslateWith(QObject* owner, std::function<void()> words);
