#pragma once
// The "Compositions" window: one instance, opened from Forms > Works and the toolbar. The
// user picks a composer, then one of its works (or steps through them with the arrows),
// enters new works, edits and deletes them, and edits their movements.

#include "compositions/CompositionWindow.h"

class frmTabWorks : public CompositionWindow {
    Q_OBJECT
public:
    explicit frmTabWorks(QWidget* parent = nullptr);

    // -1 found and shown, 0 not found or an error, 1 refused: another window shows it.
    int16_t OpenWork(int16_t bCheckOpen, int16_t bForce);
    int16_t CheckComposer();
    void LoadWorkTitles();
    bool ConfirmCloseWork();
    bool holdsWork() const { return m_bWorkHeld != 0; }

    ui::ComboBox* cmbComposers;
    ui::ComboBox* cmbTitles;
    ui::CommandButton* btnNew;
    ui::CommandButton* btnEdit;
    ui::CommandButton* btnDelete;
    ui::PictureButton* btnFirst;
    ui::PictureButton* btnPrev;
    ui::PictureButton* btnNext;
    ui::PictureButton* btnLast;

protected:
    QString composerText() const override { return cmbComposers->text(); }
    QString titleText() const override { return cmbTitles->text(); }
    void setComposerText(const QString& text) override { cmbComposers->setText(text); }
    void setTitleText(const QString& text) override;
    void enableWorkKeyButtons(int16_t iValue) override;
    void headerSaved(const WorkKey& before, const WorkSaveResult& result) override;

    void formLoad() override;
    void formActivate() override;
    void queryUnload(int& cancel, int unloadMode) override;
    void formUnload(int& cancel) override;

private:
    void ResetTabStates(int16_t bEndMvtEdit, int16_t bEndNoteEdit);
    void releaseWork();
    void holdWork(const QString& composer, const QString& title);
    void setArrows(bool on);
    void onNew();
    void onEdit();
    void onCancel();
    void onSave();
    void onDelete();
    void composerKeyPress(int& keyAscii);
    void composerLostFocus();
    void composerClick();
    void titleKeyPress(int& keyAscii);
    void titleClick();
    void titleLostFocus();
    void showOpenRefusal(const QString& title);
    void showNoMatchingWork();
    int16_t openUnderBusyPointer(); // the title box's work, refused when shown elsewhere
    int currentTitlePosition() const;
    void moveToTitle(int index);

    QString m_sComposerOnFocus;
    QString m_sTitleOnFocus;
    int16_t m_bComposerChanged = 0;
    int16_t m_bTitleChanged = 0;
    int16_t m_bWorkHeld = 0; // -1 while this window holds its work's OpenWorksTable entry
    ComboTypeAhead m_composerTypeAhead;
    ComboTypeAhead m_titleTypeAhead;
};
