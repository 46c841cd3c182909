#include "ColorExtractor.h"

std::optional<ColorExtractor::Result> ColorExtractor::extract(const QUrl&)
{
    return std::nullopt;
}

std::optional<ColorExtractor::Result> ColorExtractor::extract(const QImage&)
{
    return std::nullopt;
}
