#pragma once
// The benchmarks that make widgets or print run without a display unless a platform is
// named: set before the application object is made.

#include <QByteArray>
#include <QtGlobal>

namespace bench {

inline void UseOffscreenUnlessSet() {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace bench
