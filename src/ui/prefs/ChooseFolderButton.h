#pragma once
// The button that opens the folder chooser of the custom output folder, and the place a folder can
// be dropped instead. While a drag with files hovers over it, a faint accent tint lies behind it;
// whether a drop is taken is its owner's decision, which the drag is told.

#include <QMimeData>
#include <QPushButton>

#include <functional>

class ChooseFolderButton : public QPushButton
{
    Q_OBJECT
public:
    // Given what was dropped, takes it and answers true, or refuses it and answers false.
    using DropHandler = std::function<bool(const QMimeData*)>;

    explicit ChooseFolderButton(QWidget* parent = nullptr);

    void setDropHandler(DropHandler handler) { m_dropHandler = std::move(handler); }
    // Whether a drag that may carry a folder hovers over the button now.
    bool isDropTarget() const { return m_dropTarget; }

Q_SIGNALS:
    void dropTargetChanged(bool hovering);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setDropTarget(bool hovering);

    DropHandler m_dropHandler;
    bool m_dropTarget = false;
};
