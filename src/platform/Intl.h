#pragma once
// The system's international settings: the decimal and the time separator, as the
// system gives them ("" when it gives none). Read once at start-up.

#include <QString>

namespace platform {

class Intl {
public:
    virtual ~Intl();
    virtual QString decimalSeparator() const = 0;
    virtual QString timeSeparator() const = 0;
    // The thousands separator; by default "." where the decimal separator is ",", else ",".
    virtual QString groupSeparator() const;
};

// From QLocale::system().
class SystemIntl : public Intl {
public:
    QString decimalSeparator() const override;
    QString timeSeparator() const override;
    QString groupSeparator() const override;
};

// Fixed texts, for tests and for a locale chosen by hand.
class FixedIntl : public Intl {
public:
    FixedIntl(QString decimal, QString time)
        : m_decimal(std::move(decimal)), m_time(std::move(time)) {}
    QString decimalSeparator() const override { return m_decimal; }
    QString timeSeparator() const override { return m_time; }

private:
    QString m_decimal;
    QString m_time;
};

Intl& intl();
// Installs a source (not owned); nullptr puts the system one back.
void setIntl(Intl* i);

} // namespace platform
