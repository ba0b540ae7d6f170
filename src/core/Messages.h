#pragma once
// Every message box a window shows goes through here: the text is built in the message
// buffer g_sMsg from its lines, the box is shown through the shell, and the buffer is
// emptied once the box has closed, whatever happened while it was open.

#include <QString>
#include <QStringList>

// Shows the text in a box; answers the button pressed (vbYes, vbNo, ...).
int ShowMessage(const QString& text, int buttons, int icon, const QString& title);
// The same with the text given line by line, joined by single line feeds.
int ShowMessageLines(const QStringList& lines, int buttons, int icon, const QString& title);
