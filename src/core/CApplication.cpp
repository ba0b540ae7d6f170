/*
 * Answers questions about the program's identity and builds its file paths from the folder the
 * platform shell reports.
 */
#include "core/CApplication.h"

#include "platform/Shell.h"

std::unique_ptr<CApplication> g_oApp;

namespace {
// The program's version; the build's own numbers.
constexpr int kMajor = 1;
constexpr int kMinor = 0;
constexpr int kRevision = 0;
} // namespace

CApplication::CApplication() = default;

QString CApplication::Copyright() const {
    return QStringLiteral("Copyright \u00A9 the Varneth32 authors. All rights reserved.");
}

// Until setHelpFileName has been called the name is empty, and the result is just the program
// folder.
QString CApplication::HelpFile() const {
    return Path() + m_helpFileName;
}

QString CApplication::Path() const {
    return FolderWithSeparator(platform::shell().programFolder());
}

QString CApplication::Title() const {
    return platform::programTitle();
}

QString CApplication::Version() const {
    return VersionText(kMajor, kMinor, kRevision);
}

void CApplication::setHelpFileName(const QString& fileName) {
    m_helpFileName = fileName;
}

QString CApplication::VersionText(int major, int minor, int revision) {
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

// Adds a slash only when none is there: "C:/App" and "C:/App/" both give "C:/App/", and an empty
// folder gives "/".
QString CApplication::FolderWithSeparator(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}
