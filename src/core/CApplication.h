#pragma once
// What the program is: its title, version, folder, help file and legal notice.

#include <QString>
#include <memory>

class CApplication {
public:
    CApplication();

    QString Copyright() const;
    QString HelpFile() const; // Path() followed by the help file name
    QString Path() const;     // the program's folder, ending in "/"
    QString Title() const;    // "Varneth32 for Windows"
    QString Version() const;  // "Version 1.0.0"

    void setHelpFileName(const QString& fileName); // "Varneth32.hlp" at start-up

    static QString VersionText(int major, int minor, int revision);
    static QString FolderWithSeparator(const QString& folder);

private:
    QString m_helpFileName;
};

extern std::unique_ptr<CApplication> g_oApp;
