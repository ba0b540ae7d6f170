#pragma once
// The standard error box: an optional context line, then the error's number and the
// system's description; OK only.

#include <QString>
#include <exception>
#include <functional>

// [context LF LF] "Error number " n " : " LF LF description " "
QString StandardErrorText(int number, const QString& description,
                          const QString& context = QString());
// Number and description of a vdb::Error; other exceptions read as error 0 with their text.
int ErrorNumberOf(const std::exception& e);
QString ErrorDescriptionOf(const std::exception& e);

// Shows the box through the shell, under the program's title, and empties g_sMsg.
void ShowErrorBox(int number, const QString& description, const QString& context = QString());
void ShowErrorBox(const std::exception& e, const QString& context = QString());

// What follows a box that told of a damaged catalogue (error 3049): the handler runs once the
// event that met the damage has ended, so the code that met it finishes on its own terms
// first; several such boxes in one event call it once. Empty: nothing follows.
void SetDamagedCatalogueHandler(std::function<void()> handler);

// The box for a window that ran out of memory while loading (title "Error!", stop icon).
QString OutOfMemoryText();
void ShowOutOfMemoryBox();
