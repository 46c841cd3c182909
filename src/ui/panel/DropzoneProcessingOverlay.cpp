#include "DropzoneProcessingOverlay.h"

#include "Animations.h"
#include "BatchQueue.h"
#include "DropzoneProcessingFeedback.h"
#include "L10n.h"
#include "PaddedTextButton.h"
#include "PanelFonts.h"
#include "ProcessingEstimate.h"
#include "Retranslate.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontDatabase>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double cornerRadius = 11;
// Room around the card for its shadow: the blur's reach plus its drop.
constexpr int shadowReach = 5;
constexpr int shadowDrop = 2;

const QColor cardBlue(10, 132, 255, int(0.82 * 255));

QColor white(double opacity)
{
    QColor c(Qt::white);
    c.setAlphaF(float(opacity));
    return c;
}

QFont monospacedFont(double pixels, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(int(std::lround(pixels)));
    font.setWeight(weight);
    return font;
}

QLabel* whiteLabel(const QFont& font, double opacity, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, white(opacity));
    label->setPalette(palette);
    return label;
}

} // namespace

// Twelve spokes turning in steps: a repaint of one small square a dozen times a second, and only
// while it is on screen, so a long batch costs the interface nothing.
class ProcessingSpinner : public QWidget
{
public:
    static constexpr int side = 16;
    static constexpr int spokes = 12;
    static constexpr int stepMilliseconds = 83;

    explicit ProcessingSpinner(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(side, side);
        m_timer.setInterval(stepMilliseconds);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_step = (m_step + 1) % spokes;
            update();
        });
    }

    bool isTurning() const { return m_timer.isActive(); }

protected:
    void showEvent(QShowEvent*) override { m_timer.start(); }
    void hideEvent(QHideEvent*) override { m_timer.stop(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        for (int i = 0; i < spokes; ++i) {
            // The spoke at the head is brightest; the trail fades behind it.
            const int age = (m_step - i + spokes) % spokes;
            painter.setPen(QPen(white(1.0 - 0.75 * age / (spokes - 1)), 1.6, Qt::SolidLine, Qt::RoundCap));
            painter.save();
            painter.rotate(360.0 * i / spokes);
            painter.drawLine(QPointF(0, -3.6), QPointF(0, -6.8));
            painter.restore();
        }
    }

private:
    QTimer m_timer;
    int m_step = 0;
};

// A red capsule with a light outline; paler while the stop is already under way.
class StopProcessingButton : public PaddedTextButton
{
public:
    explicit StopProcessingButton(QWidget* parent)
        : PaddedTextButton(12, 5, parent)
    {
        setFont(panelFont(11, QFont::Bold));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double radius = capsule.height() / 2;
        QColor fill(255, 59, 48);
        fill.setAlphaF(isEnabled() ? 0.8F : 0.5F);
        painter.setBrush(fill);
        painter.setPen(QPen(white(0.35), 1));
        painter.drawRoundedRect(capsule, radius, radius);
        if (hasFocus()) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(white(0.9), 1.5));
            painter.drawRoundedRect(capsule.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1.5, radius - 1.5);
        }
        painter.setPen(Qt::white);
        painter.drawText(drawnTextArea(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }

private:
};

DropzoneProcessingOverlay::DropzoneProcessingOverlay(
    BorderWorkflowModel& model, PanelState& panel, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_panel(panel)
{
    setAttribute(Qt::WA_TranslucentBackground);

    m_spinner = new ProcessingSpinner(this);
    m_title = whiteLabel(panelFont(12, QFont::DemiBold), 1.0, this);
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    // The bar and the hint keep their width where the zone has room and narrow with a narrower
    // zone, so the card is never wider than the zone it covers.
    m_bar->setFixedHeight(5);
    m_bar->setMaximumWidth(barWidth);
    m_bar->setStyleSheet(
        "QProgressBar { background: rgba(255, 255, 255, 64); border: none; border-radius: 2px; }"
        "QProgressBar::chunk { background: white; border-radius: 2px; }");
    m_count = whiteLabel(monospacedFont(11, QFont::Medium), 0.95, this);
    m_estimate = whiteLabel(monospacedFont(11, QFont::DemiBold), 0.96, this);
    m_queueHint = whiteLabel(panelFont(10, QFont::Medium), 0.90, this);
    m_queueHint->setWordWrap(true);
    m_queueHint->setMaximumWidth(barWidth);
    m_stop = new StopProcessingButton(this);
    connect(m_stop, &QAbstractButton::clicked, &m_model.batchQueue(), &BatchQueue::cancelProcessing);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addStretch();
    titleRow->addWidget(m_spinner);
    titleRow->addWidget(m_title);
    titleRow->addStretch();

    auto* stack = new QVBoxLayout(this);
    stack->setSpacing(8);
    stack->setContentsMargins(
        14 + shadowReach, 10 + shadowReach, 14 + shadowReach, 10 + shadowReach + shadowDrop);
    stack->addLayout(titleRow);
    // Unaligned, so the layout gives the bar and the hint the card's width up to their maximum,
    // centred, and the hint the height its wrapping at that width needs.
    stack->addWidget(m_bar);
    stack->addWidget(m_count, 0, Qt::AlignHCenter);
    stack->addWidget(m_estimate, 0, Qt::AlignHCenter);
    stack->addWidget(m_queueHint);
    stack->addWidget(m_stop, 0, Qt::AlignHCenter);

    connect(
        &m_model.batchQueue(), &BatchQueue::isCancellingChanged, this, &DropzoneProcessingOverlay::refresh);
    connect(&m_model.batchQueue(), &BatchQueue::processingTotalChanged, this,
        &DropzoneProcessingOverlay::refresh);
    connect(
        &m_model.batchQueue(), &BatchQueue::processingDoneChanged, this, &DropzoneProcessingOverlay::refresh);
    connect(&m_model.batchQueue(), &BatchQueue::processingStartedAtChanged, this,
        &DropzoneProcessingOverlay::refresh);
    connect(&m_panel, &PanelState::flagChanged, this, [this](PanelState::Flag which, bool on) {
        if (which == PanelState::Flag::showDropzoneProcessingOverlay)
            shownChanged(on);
    });
    retranslateWith(this, [this] {
        m_queueHint->setText(L10n::t(L10nKey::processingQueueHint));
        m_stop->setToolTip(L10n::t(L10nKey::stopProcessing));
        refresh();
    });

    const bool shown = m_panel.flag(PanelState::Flag::showDropzoneProcessingOverlay);
    m_opacity = shown ? 1 : 0;
    setVisible(shown);
    prepareFirstShowing();
}

void DropzoneProcessingOverlay::prepareFirstShowing()
{
    // The card first shows well into a batch, when every processor is busy: loading its fonts,
    // styling its bar and laying it out then cost the interface a frame or more. The panel is built
    // ahead of use, so they are paid here instead.
    ensurePolished();
    const QString digits = QStringLiteral("0123456789/:");
    for (const QWidget* part :
        std::initializer_list<const QWidget*> {m_title, m_count, m_estimate, m_queueHint, m_stop})
        QFontMetrics(part->font()).horizontalAdvance(digits);
    heightForWidth(sizeHint().width());
}

QSize DropzoneProcessingOverlay::sizeHint() const
{
    const QMargins margins = layout()->contentsMargins();
    const int width = std::max(layout()->sizeHint().width(), barWidth + margins.left() + margins.right());
    return {width, heightForWidth(width)};
}

int DropzoneProcessingOverlay::heightForWidth(int width) const
{
    const int wrapped = QWidget::heightForWidth(width);
    return wrapped >= 0 ? wrapped : layout()->sizeHint().height();
}

bool DropzoneProcessingOverlay::showsProgress() const
{
    return m_model.batchQueue().processingTotal() >= 1;
}

bool DropzoneProcessingOverlay::showsEstimate() const
{
    return !m_estimate->isHidden();
}

void DropzoneProcessingOverlay::refresh()
{
    const bool cancelling = m_model.batchQueue().isCancelling();
    const QString state = L10n::t(cancelling ? L10nKey::statusStopping : L10nKey::processing);
    m_title->setText(state);

    const int done = m_model.batchQueue().processingDone();
    const int total = m_model.batchQueue().processingTotal();
    const bool progress = total >= 1;
    // Computed once per refresh so the estimate line and the stop button always agree.
    const std::optional<QString> estimate = ProcessingEstimate::estimatedRemainingText(
        done, total, m_model.batchQueue().processingStartedAt(), Clock::shared().now());

    m_bar->setRange(0, std::max(total, 1));
    m_bar->setValue(std::clamp(done, 0, std::max(total, 1)));
    m_count->setText(QString::asprintf("%lld/%lld", qint64(done), qint64(total)));
    if (estimate)
        m_estimate->setText(L10n::tf(L10nKey::processingEtaFmt, *estimate));
    m_stop->setText(L10n::t(cancelling ? L10nKey::statusStopping : L10nKey::stopProcessing));
    m_stop->setAccessibleName(m_stop->text());
    m_stop->setEnabled(!cancelling);
    m_stop->updateGeometry();

    m_bar->setVisible(progress);
    m_count->setVisible(progress);
    m_queueHint->setVisible(progress);
    m_estimate->setVisible(progress && estimate);
    m_stop->setVisible(progress && estimate);

    m_bar->setAccessibleName(m_count->text());
    QString description = state;
    if (progress)
        description += ' ' + m_count->text();
    if (progress && estimate)
        description += ' ' + m_estimate->text();
    setAccessibleName(description);
}

void DropzoneProcessingOverlay::shownChanged(bool shown)
{
    if (shown) {
        refresh();
        show();
        Animations::animate(this, "cardOpacity", 1.0, DropzoneProcessingFeedback::overlayFadeInSeconds,
            Animations::easeInOut());
        return;
    }
    // Hidden while the model processes means a new run restarted the wait: gone at once, so the
    // card of the previous run does not linger into the next.
    const double fade
        = m_model.batchQueue().isProcessing() ? 0.0 : DropzoneProcessingFeedback::overlayFadeOutSeconds;
    Animations::animate(this, "cardOpacity", 0.0, fade, Animations::easeInOut());
}

void DropzoneProcessingOverlay::setCardOpacity(double opacity)
{
    m_opacity = opacity;
    // The effect renders the card offscreen, so it is there only while the card fades.
    if (opacity >= 1.0) {
        setGraphicsEffect(nullptr);
        m_fade = nullptr;
    } else {
        if (!m_fade) {
            m_fade = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(m_fade);
        }
        m_fade->setOpacity(opacity);
    }
    const bool wanted = m_panel.flag(PanelState::Flag::showDropzoneProcessingOverlay);
    setVisible(wanted || opacity > 0.0);
}

void DropzoneProcessingOverlay::paintEvent(QPaintEvent*)
{
    // The card repaints on every frame of its fade and with every file done. Its rounded outlines
    // are antialiased fills, which Qt spreads over its thread pool and waits for; with a batch on
    // every processor that wait alone took longer than a frame. The picture is drawn again only
    // when the card's size or the screen's scale changes.
    const qreal scale = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * scale).toSize();
    if (m_background.size() != pixels || m_background.devicePixelRatio() != scale) {
        m_background = QPixmap(pixels);
        m_background.setDevicePixelRatio(scale);
        m_background.fill(Qt::transparent);
        paintBackground(m_background);
    }
    QPainter(this).drawPixmap(0, 0, m_background);
}

void DropzoneProcessingOverlay::paintBackground(QPaintDevice& device) const
{
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card
        = QRectF(rect()).adjusted(shadowReach, shadowReach, -shadowReach, -shadowReach - shadowDrop);

    // A soft shadow from a few widening outlines, cheaper than blurring the card on every frame.
    painter.setPen(Qt::NoPen);
    for (int ring = shadowReach; ring >= 1; --ring) {
        QColor shade(0, 0, 0);
        shade.setAlphaF(float(0.2 / shadowReach));
        painter.setBrush(shade);
        const QRectF spread = card.translated(0, shadowDrop).adjusted(-ring, -ring, ring, ring);
        painter.drawRoundedRect(spread, cornerRadius + ring, cornerRadius + ring);
    }

    painter.setBrush(cardBlue);
    painter.setPen(QPen(white(0.30), 1));
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
}
