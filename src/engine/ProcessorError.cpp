#include "ProcessorError.h"

#include "L10n.h"

QString ProcessorError::localizedDescription() const
{
    switch (m_kind) {
    case Kind::loadFailed:
        return L10n::tf(L10nKey::errLoadFailedFmt, m_text);
    case Kind::encodeFailed:
        return L10n::tf(L10nKey::errEncodeFailedFmt, m_text);
    case Kind::renderFailed:
        return L10n::t(L10nKey::errRenderFailed);
    }
    return {};
}

const char* ProcessorError::what() const noexcept
{
    m_what = localizedDescription().toUtf8();
    return m_what.constData();
}
