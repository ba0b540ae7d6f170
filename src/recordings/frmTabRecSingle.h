#pragma once
// A single-recording window: bound to one existing recording, opened for the Views browser
// (OpenRecordingWindow), always in edit state. Its label cannot change; a changed ID re-keys
// the recording when it is saved.

#include "recordings/RecordingWindow.h"

class frmTabRecSingle : public RecordingWindow {
    Q_OBJECT
public:
    explicit frmTabRecSingle(QWidget* parent = nullptr);

    int16_t LoadRecording(); // -1 found and shown, 0 not found or an error
    void ClearRecordingForm();
    void RefreshChangedLists();

    // The edit state, Cancel, Save and the save question (frmTabRecSingleEdit.cpp).
    void BeginRecordingEdit() override;
    void CancelRecordingChanges() override;
    void SaveRecordingChanges() override;
    bool QuerySaveChanges() override;

    int16_t slot() const { return m_iSlot; }
    bool recordingLoaded() const { return m_bRecordingLoaded != 0; }
    bool loadFailed() const { return m_bLoadFailed != 0; }

    ui::TextBox* txtLabel;
    ui::TextBox* txtID;

protected:
    QString labelText() const override { return txtLabel->text(); }
    QString idText() const override { return txtID->text(); }
    void setLabelText(const QString& text) override { txtLabel->setText(text); }
    void setIDText(const QString& text) override { txtID->setText(text); }
    void enableRecKeyButtons(int16_t) override {}
    bool headerTakesKeys() const override { return m_iRecordingTabState != EditorState::Browse; }
    void headerCommitted(const RecordingKey& before, const RecordingKey& saved,
                         bool added) override;
    QWidget* labelBox() const override { return txtLabel; }
    QWidget* idBox() const override { return txtID; }

    void formLoad() override;
    void formActivate() override;
    void queryUnload(int& cancel, int unloadMode) override;
    void formUnload(int& cancel) override;

    // A load that found no recording: everything taken for the window goes back at once
    // and the window closes without being shown.
    void failLoad();
    void loadWindow();
    void finishLoad(); // once the recording is shown: the caption, the flags, the pointer
    // The window's slot, the count of single windows and its window-list entry.
    void giveBackSlot();

    int16_t m_iSlot = 0;
    int16_t m_bRecordingLoaded = 0;
    int16_t m_bLoadFailed = 0;
    int16_t m_bGivenBack = 0;
    // Edit once the edit state has begun (the header takes keys); Browse until then.
    EditorStateField m_iRecordingTabState;
    QString m_sIDAtFocus;
};

// The Views browser's Open on a recording row: opens a single-recording window on the
// recording (label, id) after its refusals, each with its own box: five windows, a recording
// already shown, a recording no longer there. Answers the window, or nullptr when none came
// into being (whatever was taken for it is given back).
frmTabRecSingle* OpenRecordingWindow(const QString& label, const QString& id);
