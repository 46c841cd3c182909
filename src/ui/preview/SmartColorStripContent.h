#pragma once
// What the smart-colour strip shows, worked out from the colours of the preview image and the
// smart-colour settings, so the strip's widgets only draw it: whether smart colouring is on, which
// chips carry a ring, the pill's label and the text it reserves its width for, and the dots.

#include "SmartColorMode.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

struct SmartColorStripContent
{
    // At most this many chips, one per extracted colour in the order of the modes.
    static constexpr int chipCount = 7;

    QList<QColor> colors; // dominant, vibrant, light, dark, edge, average, intense; empty: none yet
    bool doubleBorderEnabled = false;
    SmartColorMode autoMode = SmartColorMode::none;
    long long autoPairIndex = 0; // 0: no pair; 1...26: an entry of the pair table

    // A pair index outside the table is kept in the settings but never shows a pair: the strip
    // is then off, with no ring and no highlighted dot.
    bool isActive() const;
    // The highlighted dot: the pair index, or the mode's raw value; none for an index outside
    // the table.
    std::optional<int> currentPosition() const;
    int dotCount() const { return doubleBorderEnabled ? 27 : 8; }
    // The chips whose colour the current pair or mode uses.
    QSet<int> activeChipIndices() const;
    QString autoPillLabel() const;
    // The pill's label as a screen reader says it: the mode, or which frame takes which colour.
    QString spokenPillLabel() const;
    // The longest text the pill can show in this frame mode, so the pill keeps one width.
    QString pillGhostText() const;
    // Every text the pill can show in this frame mode, "Off" included.
    QStringList pillLabelCandidates() const;

    // "① Vibrant  ② Dark" for the pair at this one-based index.
    static QString pairLabel(long long oneBasedIndex);

    bool operator==(const SmartColorStripContent&) const = default;
};
