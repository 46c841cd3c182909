#pragma once
// For tests of a fade or a slide: the animations switched on for one scope, and the animation
// that is moving a given property, to be stepped through by hand (setCurrentTime), never waited for.

#include "Animations.h"

#include <QByteArray>
#include <QObject>
#include <QPropertyAnimation>

class AnimationsOn
{
public:
    AnimationsOn() { Animations::setEnabled(true); }
    ~AnimationsOn() { Animations::setEnabled(false); }
    AnimationsOn(const AnimationsOn&) = delete;
    AnimationsOn& operator=(const AnimationsOn&) = delete;
};

// The running animation of `target`'s `property`, paused so the test decides the time; null when
// none runs.
inline QPropertyAnimation* runningAnimation(QObject* target, const QByteArray& property)
{
    for (QPropertyAnimation* animation :
        target->findChildren<QPropertyAnimation*>(Qt::FindDirectChildrenOnly)) {
        if (animation->propertyName() == property && animation->state() == QAbstractAnimation::Running) {
            animation->pause();
            return animation;
        }
    }
    return nullptr;
}
