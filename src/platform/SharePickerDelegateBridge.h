#pragma once
// Turns the share menu's choice and the chosen service's outcome into one answer: true when a
// service was chosen, false when the menu closed without one. Each bridge answers at most once.

#include <QObject>
#include <QString>

#include <functional>

class SharePickerDelegateBridge : public QObject
{
    Q_OBJECT
public:
    explicit SharePickerDelegateBridge(QObject* parent = nullptr);

    std::function<void(bool didChooseService)> onChoose;
    bool hasEmitted() const { return m_hasEmitted; }

    // The menu's answer: a chosen service counts at once, its outcome is not waited for.
    void sharingServicePickerDidChoose(bool serviceChosen);
    // The chosen service's outcome; reaches onChoose only when nothing was answered before.
    void sharingServiceDidShare();
    void sharingServiceDidFailToShare(const QString& error);

private:
    void emitOnce(bool value);
    bool m_hasEmitted = false;
};
