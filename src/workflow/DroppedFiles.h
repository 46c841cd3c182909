#pragma once
// What a drag carries, read as the local files a drop hands over.

#include <QList>
#include <QUrl>

class QMimeData;

// The local files among the items a drag carries, in the order it lists them, each path once:
// the URL list first, then a plain-text item that holds a file URL (what some programs offer).
QList<QUrl> droppedFileURLs(const QMimeData* data);
