#pragma once
// The composer and the artist editor are one window built twice: this class is that window,
// told by its PersonKind which table, cache, stamp and words it works with.

#include <QString>
#include <array>
#include <cstdint>

#include "core/ComboSearch.h"
#include "core/EditorStates.h"
#include "core/NameCaches.h"
#include "core/SharedState.h"
#include "platform/ui/MdiForm.h"
#include "reference/PersonEntryRules.h"
#include "reference/PersonRecord.h"

namespace ui {
class ComboBox;
class TextBox;
class CommandButton;
class PictureButton;
class Label;
class Frame;
} // namespace ui

namespace vdb {
class Recordset;
}

class PersonPanel;

class PersonEditorBase : public ui::MdiForm {
    Q_OBJECT
public:
    PersonEditorBase(PersonKind kind, QWidget* parent);

    PersonKind kind() const { return m_kind; }
    EditorState editorState() const { return m_iState; }
    const PersonFields& snapshot() const { return m_snapshot; }

    // The window's procedures.
    void SetPersonBrowseState();
    bool SavePersonRecord();  // true when the record was saved
    bool ConfirmSavePerson(); // true when the window may close

    // The record procedures bound to this window's boxes.
    void ShowPersonFields();
    void SnapshotPersonFields();
    bool PersonFieldsChanged() const;
    void RestorePersonFields();
    void ClearPersonFields();
    bool FindPersonRecord();
    PersonFields boxTexts() const;
    void setBoxTexts(const PersonFields& fields);

    // Controls (the name box is cmbComposer / cmbArtistName in the derived windows).
    ui::ComboBox* nameBox() const { return m_cmbName; }
    ui::TextBox* box(PersonField f) const { return m_txt[f]; }
    ui::TextBox* txtShortName = nullptr;
    ui::TextBox* txtBornMo = nullptr;
    ui::TextBox* txtBornDay = nullptr;
    ui::TextBox* txtBornYr = nullptr;
    ui::TextBox* txtBornCity = nullptr;
    ui::TextBox* txtBornState = nullptr;
    ui::TextBox* txtBornCountry = nullptr;
    ui::TextBox* txtDiedMo = nullptr;
    ui::TextBox* txtDiedDay = nullptr;
    ui::TextBox* txtDiedYr = nullptr;
    ui::TextBox* txtNationality = nullptr;
    ui::PictureButton* btnFirst = nullptr;
    ui::PictureButton* btnPrev = nullptr;
    ui::PictureButton* btnNext = nullptr;
    ui::PictureButton* btnLast = nullptr;
    ui::CommandButton* btnNew = nullptr;
    ui::CommandButton* btnEdit = nullptr;
    ui::CommandButton* btnSave = nullptr;
    ui::CommandButton* btnDelete = nullptr;
    ui::CommandButton* btnCancel = nullptr;
    ui::CommandButton* btnClose = nullptr;
    ui::CommandButton* btnNotes = nullptr;

protected:
    void formLoad() override;
    void formActivate() override;
    void queryUnload(int& cancel, int unloadMode) override;
    void formUnload(int& cancel) override;

private:
    void buildControls();
    void wireBox(PersonField f);
    void setNavigation(bool on);
    void setState(EditorState state);
    void showFailedSaveButtons();

    // The name box's events.
    void cmbName_GotFocus();
    void cmbName_KeyDown(int& keyCode, int shift);
    void cmbName_KeyPress(int& keyAscii);
    bool cmbName_Paste(const QString& pasted);
    // The name box's state for its key and paste rules; false (after the error box) when
    // the column's size cannot be read.
    bool nameKeyInput(int code, NameKeyInput& in);
    // keyAscii: the key being pressed, swallowed when the completion is applied at once.
    void applyNameKeyResult(const NameKeyResult& r, int& keyAscii);
    void cmbName_Change();
    void cmbName_Click();
    void cmbName_LostFocus();

    // The eleven boxes' events.
    void box_GotFocus(PersonField f);
    void box_KeyDown(PersonField f, int& keyCode, int shift);
    void box_KeyPress(PersonField f, int& keyAscii);
    bool box_Paste(PersonField f, const QString& pasted);
    bool boxKeyInput(PersonField f, int code, PersonKeyInput& in);
    void applyBoxKeyResult(PersonField f, const PersonKeyResult& r);
    void box_LostFocus(PersonField f);

    void btnFirst_Click();
    void btnPrev_Click();
    void btnNext_Click();
    void btnLast_Click();
    void btnNew_Click();
    void btnEdit_Click();
    void btnCancel_Click();
    void btnDelete_Click();
    void btnNotes_Click();

    void clearStatus();
    int currentNamePosition() const; // list index, or the entry equal to the text, or -1
    int columnSize(PersonField f) const;
    vdb::Recordset& table() const;
    NameCache& cache() const;
    TableStamp& stamp() const;
    void addName(const QString& name);
    void removeName(const QString& name);
    void fillNames();

    PersonKind m_kind;
    const PersonTraits& m_traits;
    ui::ComboBox* m_cmbName = nullptr;
    PersonPanel* m_panel = nullptr;
    std::array<ui::TextBox*, PersonFieldCount> m_txt{};

    EditorState m_iState = EditorState::Browse;
    bool m_bLoading = false;
    bool m_bNameTyped = false;
    bool m_bReportingExit = false; // a focus-exit check is sending the focus back
    ComboTypeAhead m_nameTypeAhead;
    QString m_sNameEntryText;
    QString m_sNameText; // the name text as last typed or set (a pick does not change it)
    PersonFields m_snapshot;
    std::array<QString, PersonFieldCount> m_entryText;
    TableStamp m_lastRefresh;
};
