#include "recordings/RecordingWindows.h"

#include "core/ChildWindows.h"
#include "recordings/frmTabRecordings.h"

void RegisterRecordingWindows() {
    registerWindowClass<frmTabRecordings>("frmTabRecording");
}
