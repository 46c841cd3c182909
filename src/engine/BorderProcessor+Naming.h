#pragma once
// Where a render's output goes and what it is called: its extension, the border suffix, the
// numbered name when the plain one is taken, and whether an export replaces its original in place.

#include "BorderConfiguration.h"
#include "ResolvedLayer.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace BorderStages {

// The source's own extension when overwriting; else the configured format's ("jpg", "png", "tif",
// "heic"), or for `original` the source's, "png" when it has none.
QString outputPathExtension(const QUrl& source, const BorderConfiguration& configuration);

// "black" or "white" when every ring is that colour (within 0.03 per component); none otherwise.
std::optional<QString> unifiedBlackWhiteSuffix(const QList<ResolvedLayer>& resolvedLayers);

// The file name without extension: the source's base name, with "-border-<total>px[-black|-white]"
// when the configuration appends the border info.
QString outputBaseName(
    const QUrl& source, const QList<ResolvedLayer>& resolvedLayers, const BorderConfiguration& configuration);

// The folder new outputs go to: the configured one, else the source's.
QString outputFolder(const QUrl& source, const BorderConfiguration& configuration);

// "<name>.<ext>" for counter 1, "<name>-<counter>.<ext>" from 2 on; no dot when ext is empty.
QString numberedFileName(const QString& name, int counter, const QString& extension);

// The first name in the output folder that no file holds now. Only a guess under concurrency: the
// writer claims the name when it publishes the file.
QUrl destinationForSave(
    const QUrl& source, const QList<ResolvedLayer>& resolvedLayers, const BorderConfiguration& configuration);

// An export without suffix that would land on the original's own name (same folder, same
// extension ignoring case) replaces the original instead of writing a numbered copy.
bool shouldExportReplaceInPlace(const QUrl& source, const BorderConfiguration& configuration);

} // namespace BorderStages
