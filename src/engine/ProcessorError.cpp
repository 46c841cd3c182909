/*
 * Turns a failure's kind and stored details into the text a user reads. The details are set when
 * the error is built, localizedDescription() picks the message by kind, and what() and both
 * describe() overloads go through it for the engine's own errors, so their wording comes from a
 * single switch.
 */
#include "ProcessorError.h"

#include "L10n.h"

QString ProcessorError::localizedDescription() const
{
    switch (m_kind) {
    case Kind::loadFailed:
        return L10n::tf(L10nKey::errLoadFailedFmt, m_text);
    case Kind::encodeFailed:
        if (!m_reason.isEmpty())
            return L10n::tf(L10nKey::errEncodeFailedReasonFmt, m_text, m_reason);
        return L10n::tf(L10nKey::errEncodeFailedFmt, m_text);
    case Kind::renderFailed:
        return L10n::t(L10nKey::errRenderFailed);
    case Kind::outputTooLarge:
        // The pixel limit is shown in whole millions, rounded down: 268,435,456 becomes 268.
        return L10n::tf(
            L10nKey::errOutputTooLargeFmt, m_width, m_height, m_maximumSide, m_maximumPixels / 1'000'000);
    }
    return {};
}

ProcessorError ProcessorError::outputTooLarge(
    qint64 width, qint64 height, qint64 maximumSide, qint64 maximumPixels)
{
    ProcessorError error(Kind::outputTooLarge, {});
    error.m_width = width;
    error.m_height = height;
    error.m_maximumSide = maximumSide;
    error.m_maximumPixels = maximumPixels;
    return error;
}

const char* ProcessorError::what() const noexcept
{
    // The bytes live in a member so that the returned pointer outlives this call; the next what()
    // on the same object replaces them.
    m_what = localizedDescription().toUtf8();
    return m_what.constData();
}

QString ProcessorError::describe(const std::exception& error)
{
    if (const auto* processorError = dynamic_cast<const ProcessorError*>(&error))
        return processorError->localizedDescription();
    return QString::fromLocal8Bit(error.what());
}

QString ProcessorError::describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& other) {
        return describe(other);
    } catch (...) {
        return renderFailed().localizedDescription();
    }
}
