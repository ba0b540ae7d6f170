#pragma once
// The "Recording Control Center": one instance, opened from Forms > Recordings and the
// toolbar. The user picks a label, then one of its recordings by ID (or steps through them
// with the arrows), sees it whole on the four tabs and deletes it. Its Recording tab has the
// browse, edit and new states.

#include "recordings/RecordingWindow.h"

// The time and amount boxes' texts in browse form: a time's leading zero of three-digit
// minutes dropped and a zero time emptied (012:34 -> 12:34, 000:00 -> ""); an amount's leading
// zeros dropped and a zero amount emptied (0012.50 -> 12.50, 0000.00 -> "", 0000.50 -> .50).
QString BrowseTimeText(const QString& text);
QString BrowseAmountText(const QString& text);

class frmTabRecordings : public RecordingWindow {
    Q_OBJECT
public:
    explicit frmTabRecordings(QWidget* parent = nullptr);

    // -1 found (and, browsing, shown), 0 not found or an error, 1 held by another window.
    int16_t LoadRecording(int16_t iCheckOpen);
    void ReleaseOpenRecording();
    void ClearRecordingForm();
    void ResetToBrowseMode(int16_t iReloadArtists, int16_t iReloadNotes);
    bool ValidateRecordingLabel();
    void LoadRecordingIDList();
    void DeleteRecording();
    void RefreshChangedLists();

    // New, Edit, Cancel, Save and the save question (frmTabRecordingsEdit.cpp).
    void StartNewRecording();
    void BeginRecordingEdit() override;
    void CancelRecordingChanges() override;
    void SaveRecordingChanges() override;
    bool QuerySaveChanges() override;

    // The Recording tab's state as its number (EditorState's values).
    int16_t recordingTabState() const { return m_iRecordingTabState.number(); }
    // True while this window holds the OpenRecordingTable entry of its stored key.
    bool holdsRecording() const { return m_bRecordingHeld != 0; }

    ui::ComboBox* cmbLabels;
    ui::ComboBox* cmbIDs;
    ui::CommandButton* btnNew;
    ui::CommandButton* btnEdit;
    ui::CommandButton* btnDelete;
    ui::PictureButton* btnFirst;
    ui::PictureButton* btnPrev;
    ui::PictureButton* btnNext;
    ui::PictureButton* btnLast;

protected:
    QString labelText() const override { return cmbLabels->text(); }
    QString idText() const override { return cmbIDs->text(); }
    void setLabelText(const QString& text) override;
    void setIDText(const QString& text) override;
    void enableRecKeyButtons(int16_t iValue) override;
    bool headerTakesKeys() const override { return !browsing(); }
    bool isNewRecording() const override { return m_iRecordingTabState == EditorState::New; }
    bool prepareHeaderSave() override;
    void headerCommitted(const RecordingKey& before, const RecordingKey& saved,
                         bool added) override;
    QWidget* labelBox() const override { return cmbLabels; }
    QWidget* idBox() const override { return cmbIDs; }
    bool savePendingRows(); // the save question's step for a pending artist row or note
    bool afterHeaderAnswer(int answer, bool withNote); // what follows the header's answer
    void showSavedNewRecording(); // a new recording stored by the save question: browse it

    void formLoad() override;
    void formActivate() override;
    void queryUnload(int& cancel, int unloadMode) override;
    void formUnload(int& cancel) override;

    bool browsing() const { return m_iRecordingTabState == EditorState::Browse; }
    void setArrows(bool on);
    void holdRecording(const QString& label, const QString& id);
    // Forgets the shown recording: its entry goes back and the stored key names none.
    void letRecordingGo();
    void showCannotOpen();
    void quietly(const std::function<void()>& write); // text changes that mark no box changed

    void labelKeyPress(int& keyAscii);
    void labelClick();
    void labelLostFocus();
    void idKeyPress(int& keyAscii);
    void idClick();
    void idLostFocus();
    // The ID box refuses another ID while an artist row or a note is pending; answers the
    // refusal's status text, or "" when the box may change.
    QString pendingRowRefusal(const QString& notesText) const;
    bool refuseChangingID(const QString& notesText);
    // Loads the ID box's recording, refused when another window shows it: the box then
    // shows the stored ID again. Answers LoadRecording's result.
    int16_t loadChosenID();
    int currentIDPosition() const;
    void moveToID(int index);
    // What follows a committed delete; nothing here can undo or misreport it.
    void afterRecordingDeleted();

    EditorStateField m_iRecordingTabState;
    int16_t m_bLabelChanged = 0;
    int16_t m_bIDChanged = 0;
    int16_t m_bRecordingHeld = 0;
    QString m_sLabelAtFocus;
    QString m_sIDAtFocus;
    ComboTypeAhead m_labelTypeAhead;
    ComboTypeAhead m_idTypeAhead;
};
