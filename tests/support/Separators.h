#pragma once
// The system separators a test gives while the object lives; the defaults ("." and ":")
// once it is gone.

#include <QString>

#include "core/Conversions.h"
#include "platform/Intl.h"

namespace vtest {

class Separators {
public:
    Separators(const QString& decimal, const QString& time) : m_intl(decimal, time) {
        platform::setIntl(&m_intl);
        ReadLocaleSeparators();
    }
    ~Separators() {
        platform::FixedIntl defaults{QString(), QString()};
        platform::setIntl(&defaults);
        ReadLocaleSeparators();
        platform::setIntl(nullptr);
    }
    Separators(const Separators&) = delete;
    Separators& operator=(const Separators&) = delete;

private:
    platform::FixedIntl m_intl;
};

} // namespace vtest
