#pragma once
// The panels' type: sizes in device-independent pixels, as the layout constants are, never in
// points (at 96 dpi a 12-point font would be 16 pixels and every layout would grow by a third).

#include <QFont>

// The type sizes the panels use most, in pixels.
enum class TypeRole {
    micro, // 8
    caption, // 9
    footnote, // 10
    label, // 10.5
    body, // 11
    callout, // 12
    headline, // 13
    title, // 15
    largeTitle, // 18
};

double pixelSize(TypeRole role);

// The application's font at `pixels` (fractions kept) in `weight`.
QFont panelFont(double pixels, QFont::Weight weight = QFont::Normal);
QFont panelFont(TypeRole role, QFont::Weight weight = QFont::Normal);

// The font at `pixels` in which `text` fits `room` pixels on one line, shrunk no further than
// `minimumScale` of its size; a text that fits keeps the full size.
QFont fittedPanelFont(
    const QString& text, double pixels, QFont::Weight weight, double room, double minimumScale);
