#pragma once
// A drag that enters a widget and drops on it, sent as the platform sends them.

#include <QList>
#include <QMimeData>
#include <QPointF>
#include <QUrl>

#include <memory>

class QWidget;

// What a drag of these files carries.
std::unique_ptr<QMimeData> dragOf(const QList<QUrl>& urls);

struct DropOutcome
{
    bool entered = false;
    bool dropped = false;
};

// Sends the drag's entry at `at`, then its drop there, and tells which of the two the widget took.
// The platform sends no drop after a refused entry; with `dropEvenIfRefused` the drop follows all
// the same, to show that the widget refuses one it did not ask for.
DropOutcome dropOn(QWidget* target, const QMimeData& data, const QPointF& at, bool dropEvenIfRefused = false);
