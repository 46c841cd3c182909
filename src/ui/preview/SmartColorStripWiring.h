#pragma once
// Ties a smart-colour strip to the model: the strip shows the preview image's extracted colours and
// the smart-colour settings as they change, a picked colour goes to its frame with a full render,
// and the title and the pill switch and step the model's smart colouring.

#include <QObject>

class BorderWorkflowModel;
class SmartColorStrip;

class SmartColorStripWiring : public QObject
{
    Q_OBJECT
public:
    // Lives as long as the strip, whose child it becomes.
    SmartColorStripWiring(BorderWorkflowModel& model, SmartColorStrip& strip);

    // A strip wired to the model, for the borders section's slot.
    static SmartColorStrip* makeStrip(BorderWorkflowModel& model);

private:
    void showSettings();

    BorderWorkflowModel& m_model;
    SmartColorStrip& m_strip;
};
