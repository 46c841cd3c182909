#pragma once
// The help document: the help text of the interface language (English when there is none), with the
// lines about features this build lacks taken out, opened in the desktop's text editor. Main thread.

#include <QString>
#include <QUrl>

#include <functional>

namespace BuildFeatures {
// Drops every line that speaks of cropping, of the image editor and its comparison, or of several
// preview images; leaves at most one empty line between paragraphs and none at either end.
QString filteredHelpText(const QString& text);
} // namespace BuildFeatures

class HelpDocumentOpener
{
public:
    // Writes the filtered help text to the language's copy in the private temporary folder
    // ("Tessaline-Help-<language>.txt"), unless the copy already holds it, and opens it. False when
    // there was nothing to open.
    static bool openReadmeInTextEdit();

    // The help text for `languageCode`: its own resource, else the English one; empty when neither
    // exists.
    static QString helpText(const QString& languageCode);

    // Opens the written file; the desktop's default application for plain text unless a test
    // installed another. An empty function brings the default back.
    using Opener = std::function<bool(const QUrl&)>;
    static void setOpenerForTesting(Opener opener);
};
