#include "recordings/RecordingWindows.h"

#include "core/ChildWindows.h"
#include "recordings/frmTabRecSingle.h"
#include "recordings/frmTabRecordings.h"

void RegisterRecordingWindows() {
    registerWindowClass<frmTabRecordings>("frmTabRecording");
    // One window per Open of the Views browser, made through this factory.
    registerWindowClass<frmTabRecSingle>("frmTabRecSingle");
}
