#pragma once
// The save settings under the immediate drop zone's hint: save mode, destination, format and size
// limit, each centred on its row, with a button that resets the setting where one can be reset.
// Built from the settings as they are; the drop zone builds a new one when they change.

#include "ColorScheme.h"
#include "DropAndSaveContent.h"

#include <QWidget>

class AppSettings;
class QAbstractButton;
class QLabel;

class DropzoneSettingsSummaryView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maximumWidth = 420;

    DropzoneSettingsSummaryView(AppSettings& settings, ColorScheme scheme, QWidget* parent = nullptr);

    // Rows in order: save mode, destination, format, size limit; a row without a clear button
    // has none.
    QLabel* rowLabel(int row) const { return m_labels[row]; }
    QAbstractButton* clearButton(int row) const { return m_clearButtons[row]; }

    // As wide as the longest row on one line, up to the maximum, so the hint that centres it does
    // not wrap rows that fit.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shortens the paths in the rows so that each row keeps to its lines at its width.
    void fitPaths();

    int m_naturalWidth = 0;
    DropAndSaveContent::SummaryRow m_rows[4] {};
    QLabel* m_labels[4] {};
    QAbstractButton* m_clearButtons[4] {};
};
