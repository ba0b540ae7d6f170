/*
 * Builds the texts of note editing and of the save question, taking the box texts as they are
 * passed in, with no trimming.
 */
#include "recordings/RecordingNoteEditing.h"

QString RecordingSaveQuestion(const QString& labelBoxText, const QString& idBoxText) {
    return QStringLiteral("Do you want to save changes to ") + labelBoxText + u' ' + idBoxText +
           u'?';
}

// Label "ABC", ID "12" and title "Songs" give ABC 12 "Songs"; an empty title drops the quotes too.
QString RecordingNoteHeading(const QString& labelBoxText, const QString& idBoxText,
                             const QString& recordingTitle) {
    QString heading = labelBoxText + u' ' + idBoxText;
    if (!recordingTitle.isEmpty())
        heading += QStringLiteral(" \"") + recordingTitle + u'"';
    return heading;
}

// The values fill RecordingNoteTexts by position, so reordering its fields would put a text in the
// wrong place.
RecordingNoteTexts RecordingNoteTextsOf(RecordingWindowKind kind) {
    if (kind == RecordingWindowKind::ControlCenter)
        return {QStringLiteral("Notes Title cannot be blank!"),
                QStringLiteral("Notes cannot be blank!"), true,
                QStringLiteral("NoMatch when seeking Notes record changed by edit.'"),
                QStringLiteral("Change Notes Title to a unique value.")};
    return {QStringLiteral("Notes Title cannot be spaces!"),
            QStringLiteral("Notes cannot be spaces!"), false,
            QStringLiteral("NoMatch when seeking Notes title changed by edit.'"),
            QStringLiteral("Change Notes Title to a unique value for this recording.")};
}
