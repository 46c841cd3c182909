#pragma once
// The engine's one error: a file could not be loaded, an output could not be written, a canvas
// could not be made, or the output would be larger than can be made and written. Each carries its
// localized message.

#include <QString>

#include <exception>

class ProcessorError : public std::exception
{
public:
    enum class Kind { loadFailed, encodeFailed, renderFailed, outputTooLarge };

    static ProcessorError loadFailed(const QString& fileName) { return {Kind::loadFailed, fileName}; }
    // `reason` is the system's word on why the file could not be written (a full disk, a denied
    // permission, a name too long), when it is known.
    static ProcessorError encodeFailed(const QString& fileName, const QString& reason = {})
    {
        return {Kind::encodeFailed, fileName, reason};
    }
    static ProcessorError renderFailed() { return {Kind::renderFailed, {}}; }
    // The picture would be `width` × `height` pixels, beyond `maximumSide` pixels a side or
    // `maximumPixels` in all.
    static ProcessorError outputTooLarge(
        qint64 width, qint64 height, qint64 maximumSide, qint64 maximumPixels);

    Kind kind() const { return m_kind; }
    // The file name (or, for an encoder failure, the name or the reason) the message names.
    const QString& text() const { return m_text; }
    // Why an output could not be written, or empty when nobody said.
    const QString& reason() const { return m_reason; }
    // "errLoadFailedFmt", "errEncodeFailedFmt" (with the reason "errEncodeFailedReasonFmt"),
    // "errRenderFailed" or "errOutputTooLargeFmt", in the current language.
    QString localizedDescription() const;
    // The text to show for an error a render or an export threw: ours as they are worded, others by
    // what(). The one place an exception becomes the text the user reads.
    static QString describe(const std::exception& error);
    // As above, and anything that is no exception as a failed render.
    static QString describe(const std::exception_ptr& error);
    const char* what() const noexcept override;

private:
    ProcessorError(Kind kind, QString text, QString reason = {})
        : m_kind(kind)
        , m_text(std::move(text))
        , m_reason(std::move(reason))
    {
    }
    Kind m_kind;
    QString m_text;
    QString m_reason;
    // For outputTooLarge: the size asked for and the limits.
    qint64 m_width = 0;
    qint64 m_height = 0;
    qint64 m_maximumSide = 0;
    qint64 m_maximumPixels = 0;
    mutable QByteArray m_what;
};
