#include "BorderWorkflowModel.h"

#include "AppSettings.h"
#include "ColorSlotStore.h"
#include "ImageEditCopyPasteStore.h"
#include "L10n.h"
#include "PresetStore.h"
#include "PreviewSessionStore.h"

BorderWorkflowModel::BorderWorkflowModel(QObject* parent)
    : QObject(parent)
    , m_statusText(L10n::t(L10nKey::statusReady))
{
    m_settings = std::make_unique<AppSettings>();
    m_presetStore = std::make_unique<PresetStore>();
    m_colorSlotStore = std::make_unique<ColorSlotStore>();
    m_imageEditCopyPasteStore = std::make_unique<ImageEditCopyPasteStore>();
    m_previewSessionStore = std::make_unique<PreviewSessionStore>();
}

BorderWorkflowModel::~BorderWorkflowModel() = default;

void BorderWorkflowModel::setStatusText(const QString& text)
{
    m_statusText = text;
    Q_EMIT statusTextChanged(m_statusText);
}
