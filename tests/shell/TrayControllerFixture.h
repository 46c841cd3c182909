#pragma once
// Where every test of the tray controller starts: a private defaults file, virtual time, English
// texts, a tray that is there, and the model with its controller; and the way back, in reverse.

#include "BorderWorkflowModel.h"
#include "L10n.h"
#include "StatusBarController.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <memory>

struct TrayControllerFixture
{
    static void start(std::unique_ptr<TestDefaults>& defaults, std::unique_ptr<VirtualClock>& clock,
        std::unique_ptr<BorderWorkflowModel>& model, std::unique_ptr<StatusBarController>& controller)
    {
        defaults = std::make_unique<TestDefaults>();
        clock = std::make_unique<VirtualClock>();
        L10n::setSystemPreferredLanguages(QStringList {QStringLiteral("en-US")});
        StatusBarController::setTrayAvailableOverride(true);
        model = std::make_unique<BorderWorkflowModel>();
        controller = std::make_unique<StatusBarController>(*model);
    }

    static void stop(std::unique_ptr<TestDefaults>& defaults, std::unique_ptr<VirtualClock>& clock,
        std::unique_ptr<BorderWorkflowModel>& model, std::unique_ptr<StatusBarController>& controller)
    {
        controller.reset();
        model.reset();
        StatusBarController::setTrayAvailableOverride(std::nullopt);
        L10n::setSystemPreferredLanguages(std::nullopt);
        clock.reset();
        defaults.reset();
    }
};
