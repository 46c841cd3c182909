#pragma once
// The main panel, shown in the popover or in the detached window. For now a small panel with the
// model's status line, the batch's progress and a button that picks files to process.

#include <QWidget>

class BorderWorkflowModel;
class QLabel;
class QProgressBar;
class QPushButton;

class MenuContentView : public QWidget
{
    Q_OBJECT
public:
    MenuContentView(BorderWorkflowModel& model, bool isDetachedWindowContent, QWidget* parent = nullptr);

    bool isDetachedWindowContent() const { return m_isDetachedWindowContent; }

private:
    void retranslate();
    void updateProgress();

    BorderWorkflowModel& m_model;
    bool m_isDetachedWindowContent = false;
    QLabel* m_title = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_chooseButton = nullptr;
};
