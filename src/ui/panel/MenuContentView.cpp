#include "MenuContentView.h"

#include "BorderWorkflowModel.h"
#include "L10n.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

MenuContentView::MenuContentView(BorderWorkflowModel& model, bool isDetachedWindowContent, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_isDetachedWindowContent(isDetachedWindowContent)
{
    setObjectName(QStringLiteral("menuContentView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);

    m_title = new QLabel(this);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(17);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    layout->addWidget(m_title);

    // The status line names files and carries engine messages: the user's text, never markup.
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusText"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    QFont statusFont = m_status->font();
    statusFont.setPixelSize(13);
    m_status->setFont(statusFont);
    layout->addWidget(m_status);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("processingProgress"));
    m_progress->setTextVisible(true);
    layout->addWidget(m_progress);

    m_chooseButton = new QPushButton(this);
    m_chooseButton->setObjectName(QStringLiteral("chooseImages"));
    layout->addWidget(m_chooseButton, 0, Qt::AlignLeft);
    layout->addStretch(1);

    connect(m_chooseButton, &QPushButton::clicked, this,
        [this] { m_model.selectAndProcessImages(BorderWorkflowModel::InputProcessingTrigger::dropzone); });
    connect(&m_model, &BorderWorkflowModel::statusTextChanged, m_status, &QLabel::setText);
    connect(&m_model, &BorderWorkflowModel::processingTotalChanged, this, &MenuContentView::updateProgress);
    connect(&m_model, &BorderWorkflowModel::processingDoneChanged, this, &MenuContentView::updateProgress);
    connect(&m_model, &BorderWorkflowModel::isProcessingChanged, this, &MenuContentView::updateProgress);
    connect(&L10n::notifier(), &L10nNotifier::languageChanged, this, &MenuContentView::retranslate);

    m_status->setText(m_model.statusText());
    retranslate();
    updateProgress();
}

void MenuContentView::retranslate()
{
    m_title->setText(L10n::t(L10nKey::appName));
    m_chooseButton->setText(L10n::t(L10nKey::panelChooseImages));
}

void MenuContentView::updateProgress()
{
    const int total = std::max(m_model.processingTotal(), 0);
    const int done = std::clamp(m_model.processingDone(), 0, total);
    // An empty range would make the bar run back and forth as if busy.
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(done);
    m_progress->setFormat(QStringLiteral("%1 / %2").arg(done).arg(total));
}
