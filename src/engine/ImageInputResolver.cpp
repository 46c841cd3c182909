#include "ImageInputResolver.h"

QList<QUrl> ImageInputResolver::sanitizeInputURLs(const QList<QUrl>&) const
{
    return {};
}

QList<QUrl> ImageInputResolver::resolveImageFiles(const QList<QUrl>&) const
{
    return {};
}

bool ImageInputResolver::containsPotentialInput(const QList<QUrl>&) const
{
    return false;
}
