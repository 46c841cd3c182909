/*
 * Four model members that accept their arguments and leave the model's state unchanged.
 */
#include "BorderWorkflowModel.h"

void BorderWorkflowModel::extractColorsFromPreview(const QUrl&) { }
void BorderWorkflowModel::prewarmExtractedColors(const QList<QUrl>&) { }
void BorderWorkflowModel::applyPairIfActive(int) { }
void BorderWorkflowModel::applyExtractedIfActive(SmartColorMode) { }
