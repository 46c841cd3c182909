#pragma once
// The one file the Quick Look window shows, with its title; an empty title leaves the window's
// own (the file name).

#include <QString>
#include <QUrl>

#include <optional>

struct QuickLookItem
{
    QuickLookItem(const QUrl& url, const QString& title)
        : previewItemURL(url)
        , previewItemTitle(title.isEmpty() ? std::nullopt : std::optional<QString>(title))
    {
    }

    QUrl previewItemURL;
    std::optional<QString> previewItemTitle;
};
