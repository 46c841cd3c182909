// The localization format filler: a format and its arguments (the input split at zero bytes), and
// the same arguments put into one of the real tables' texts in every language.
//
// Promises: one pass (an argument's own "%1" is never filled again, so the result is bounded by
// the format and the arguments), a format without a placeholder for any argument given comes back
// as it is, and no format, faulty or not, fails.

#include "FuzzSupport.h"
#include "L10n.h"

namespace {

// Each '%' can take in at most one argument.
qsizetype bound(const QString& format, const QStringList& arguments)
{
    qsizetype longest = 0;
    for (const QString& argument : arguments)
        longest = std::max(longest, argument.size());
    return format.size() + format.count(QLatin1Char('%')) * longest;
}

bool namesAnArgument(const QString& format, qsizetype count)
{
    for (qsizetype i = 0; i + 1 < format.size(); ++i) {
        if (format.at(i) != QLatin1Char('%') || !format.at(i + 1).isDigit())
            continue;
        int number = format.at(i + 1).digitValue();
        if (i + 2 < format.size() && format.at(i + 2).isDigit())
            number = number * 10 + format.at(i + 2).digitValue();
        if (number >= 1 && number <= count)
            return true;
    }
    return false;
}

void checkFilled(const QString& format, const QStringList& arguments)
{
    const QString filled = L10n::fill(format, arguments);
    FUZZ_CHECK(filled.size() <= bound(format, arguments), format);
    if (!namesAnArgument(format, arguments.size()))
        FUZZ_CHECK(filled == format, format);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t keyIndex = (std::size_t(data[0]) << 8 | data[1]) % l10nKeyCount;
    QStringList parts;
    for (const QByteArray& part : fuzz::bytes(data + 2, size - 2).split('\0'))
        parts.append(QString::fromUtf8(part));
    const QString format = parts.takeFirst();
    if (parts.size() > 120)
        return 0;

    FUZZ_CHECK(L10n::fill(format, {}) == format);
    checkFilled(format, parts);

    const QString key = QString::fromLatin1(l10nKeyNames[keyIndex]);
    for (const QString& code : L10n::supportedLanguageCodes())
        checkFilled(L10n::table(code).value(key, key), parts);
    return 0;
}
