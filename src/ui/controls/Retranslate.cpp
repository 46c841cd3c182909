#include "Retranslate.h"

#include "L10n.h"

void retranslateWith(QObject* owner, std::function<void()> words)
{
    words();
    // The owner is the connection's context: a destroyed widget is never worded again.
    QObject::connect(&L10n::notifier(), &L10nNotifier::languageChanged, owner, std::move(words));
}
