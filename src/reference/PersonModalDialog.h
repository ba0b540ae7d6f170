#pragma once
// The add/edit person dialog behind frmComposerModal and frmArtistModal. The caller puts
// the name in DialogArgs.Text1 and "New" or "Edit" in DialogArgs.Text2; after the dialog
// has gone DialogArgs.Text1 holds the name as saved, or "" when nothing was saved.

#include <QString>
#include <array>
#include <cstdint>

#include "platform/ui/CommandButton.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/TextBox.h"
#include "reference/PersonRecord.h"

// The dialog's save-time checks: those of the editors with the dialog's own wording, an
// unchanged record not refused and the boxes left as typed.
PersonCheck ValidateDialogPerson(PersonKind kind, const PersonFields& boxes, int currentYear);

class PersonModalDialog : public ui::ModalDialog {
    Q_OBJECT
public:
    PersonModalDialog(PersonKind kind, QWidget* parent = nullptr);

    PersonKind kind() const { return m_kind; }
    int16_t dialogMode() const { return m_iMode; } // 1 edit, 2 new
    QString loadedName() const { return m_sLoadedName; }

    bool FindDialogPerson();
    void ShowDialogPersonFields();
    void SaveDialogPerson();
    PersonFields boxTexts() const;
    ui::TextBox* box(PersonField field) const { return m_boxes[field]; }

    ui::TextBox* txtName; // txtComposer / txtArtist
    ui::TextBox* txtShortName;
    ui::TextBox* txtBornMo;
    ui::TextBox* txtBornDay;
    ui::TextBox* txtBornYr;
    ui::TextBox* txtBornCity;
    ui::TextBox* txtBornState;
    ui::TextBox* txtBornCountry;
    ui::TextBox* txtDiedMo;
    ui::TextBox* txtDiedDay;
    ui::TextBox* txtDiedYr;
    ui::TextBox* txtNationality;
    ui::Frame* fraBorn;
    ui::Frame* fraDied;
    ui::CommandButton* btnSave;
    ui::CommandButton* btnCancel;

protected:
    void formLoad() override;
    void formUnload(int& cancel) override;

private:
    void wireBox(PersonField field);
    void applyCheck(const PersonCheck& check);
    void placeDialog();

    PersonKind m_kind;
    std::array<ui::TextBox*, PersonFieldCount> m_boxes{};
    std::array<QString, PersonFieldCount> m_entryText;
    int16_t m_iMode = 2;
    QString m_sLoadedName;
    bool m_bSaved = false;
};
