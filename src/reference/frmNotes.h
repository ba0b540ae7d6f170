#pragma once
// The notes dialog: the titled notes of one composer or one artist. The person comes in
// DialogArgs.Text1, the kind in DialogArgs.NotesOwner (1 composer, 0 artist). The user
// picks a title from a sorted type-ahead list or walks the titles, reads the note, adds,
// edits (text and title), deletes or prints it.

#include <QString>
#include <cstdint>

#include "core/EditorStates.h"
#include "core/TitledNotes.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/PictureButton.h"
#include "platform/ui/TextBox.h"
#include "reference/PersonNotes.h"

class frmNotes : public ui::ModalDialog {
    Q_OBJECT
public:
    explicit frmNotes(QWidget* parent = nullptr);

    EditorState editorState() const { return m_iEditorState; }
    NotesOwnerKind kind() const { return m_kind; }
    int helpTopic() const { return m_helpTopic; }
    QString savedTitle() const { return m_notes.savedTitle(); }

    void LoadPersonNoteTitles();
    bool LoadNote();
    void SetNotesIdleState();
    bool ConfirmSavePersonNote();

    ui::Frame* Frame3D1;
    ui::TextBox* txtName;
    ui::ComboBox* cmbNoteTitles;
    ui::TextBox* txtNotes;
    ui::PictureButton* btnFirst;
    ui::PictureButton* btnPrev;
    ui::PictureButton* btnNext;
    ui::PictureButton* btnLast;
    ui::CommandButton* btnNew;
    ui::CommandButton* btnEdit;
    ui::CommandButton* btnSave;
    ui::CommandButton* btnDelete;
    ui::CommandButton* btnCancel;
    ui::CommandButton* btnClose;
    ui::CommandButton* btnPrint;

protected:
    void formLoad() override;
    void queryUnload(int& cancel, int unloadMode) override;
    void formUnload(int& cancel) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool SavePersonNote();   // SaveComposerNote / SaveArtistNote by kind; true when written
    void DeletePersonNote(); // DeleteComposerNote / DeleteArtistNote by kind
    void placeDialog();
    void showButtons(); // the buttons as m_buttons says; Close stays on

    void onTitleClick();
    void onTitleKeyPress(int& keyAscii);
    void onNew();
    void onEdit();
    void onCancel();
    void onPrint();

    NotesOwnerKind m_kind = NotesOwnerKind::Artist;
    int m_helpTopic = 0;
    int16_t m_iWindowIndex = 0;

    EditorStateField m_iEditorState;
    TitledNotes m_notes{m_iEditorState};
    NoteButtonFlags m_buttons;
    bool m_bLoading = false;
    bool m_bSuppressPick = false;
};
