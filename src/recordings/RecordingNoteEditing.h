#pragma once
// The texts of a recording window's note editing that do not need the window: the
// heading of a printed note, the save question, and the words each window uses when a
// note cannot be saved.

#include <QString>

#include "recordings/RecordingHeader.h"

// The question asked before a recording with pending changes is left:
// "Do you want to save changes to " label " " ID "?".
QString RecordingSaveQuestion(const QString& labelBoxText, const QString& idBoxText);

// A printed note's heading: the label, a blank and the ID; then, when the recording has a
// title, a blank and the title in double quotes.
QString RecordingNoteHeading(const QString& labelBoxText, const QString& idBoxText,
                             const QString& recordingTitle);

// What a note save tells the user, per window.
struct RecordingNoteTexts {
    QString blankTitle;    // the stop box of an empty title box
    QString blankNote;     // ... of an empty note box
    bool beepOnBlank;      // the Control Center beeps before those boxes
    QString notFoundLine;  // second line under "Serious problems here. "
    QString duplicateLine; // second line under "Duplicate Note Title: Save not allowed. "
};
RecordingNoteTexts RecordingNoteTextsOf(RecordingWindowKind kind);
