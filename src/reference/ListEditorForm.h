#pragma once
// The one window behind the genre, instrument and recording-media editors: a sorted
// multi-select list of every entry, a one-line edit box and the buttons New, Edit, Save,
// Delete, Cancel and Close. Where the three differ is told by their ListEditorTraits.

#include <cstdint>
#include <functional>

#include "core/SharedState.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MdiForm.h"
#include "platform/ui/TextBox.h"
#include "reference/ListEditors.h"

// Places a child window as the reference editors do: a fixed border without a maximise
// button, its top edge at topShare of the main window's height, centred on the main
// window's width. Nothing when the window stands alone.
void PlaceChildOnMainWindow(ui::MdiForm& form, double topShare);

// Keeps the grid's columns at the given shares of its visible width, now and whenever the
// grid is resized (the width is only known once the window is laid out).
void KeepColumnShares(ui::DataGrid* grid, const QList<double>& shares);
void ApplyColumnShares(ui::DataGrid* grid, const QList<double>& shares);

// A button of a reference editor, named for its tests; moving the mouse over it empties
// the status panel.
ui::CommandButton* MakeEditorButton(QWidget* form, const QString& caption, const char* name);

// The key rule of the reference editors' name boxes, on a KeyPress: Enter first removes
// the selected text; Esc runs cancel; backslash, vertical bar and double quote are refused
// with "Invalid character"; a key that would make the text longer than the column's
// defined size is refused with a beep. A refused key is swallowed (keyAscii := 0).
void FilterNameKey(ui::TextBox& box, int& keyAscii, int definedSize,
                   const std::function<void()>& cancel);

// The buttons of the reference editors with an edit area (the list editors and the labels
// editor) in a state: New while browsing, Save (the default) and Cancel while editing.
// editInNew is what New does to Edit.
void SetEditAreaButtons(const StateButtons& buttons, EditorState state, ButtonIs editInNew);

class ListEditorForm : public ui::MdiForm {
    Q_OBJECT
public:
    explicit ListEditorForm(ListKind kind, QWidget* parent = nullptr);

    ListKind kind() const { return m_kind; }
    EditorState editorState() const { return m_iEditorState; }

    void SetListEditorIdleState();
    void UpdateListEditorButtons();
    void BeginListEntryEdit(int index);
    bool ConfirmSaveListEntry();
    bool SaveListEntry(); // true when saved
    void DeleteListEntries();

    // The controls (named lstType/txtType, lstInstr/txtInstr or lstMedia/txtMedia).
    ui::Frame* Frame3D1;
    ui::Frame* Frame3D2;
    ui::TextBox* txtEntry;
    ui::ListBox* lstEntries;
    ui::CommandButton* btnNew;
    ui::CommandButton* btnEdit;
    ui::CommandButton* btnSave;
    ui::CommandButton* btnDelete;
    ui::CommandButton* btnCancel;
    ui::CommandButton* btnClose;

protected:
    void formLoad() override;
    void formActivate() override;
    void queryUnload(int& cancel, int unloadMode) override;
    void formUnload(int& cancel) override;
    void formMouseMove(int button, int shift, int x, int y) override;

private:
    void fillList();
    void onNew();
    void onEdit();
    void onCancel();
    void onEntryKeyPress(int& keyAscii);
    void onListClick();
    void onListKeyDown(int& keyCode, int shift);
    void showFailedSaveButtons();
    void clearStatusIfTold();

    ListKind m_kind;
    const ListEditorTraits& m_traits;
    void setState(EditorState state);

    EditorState m_iEditorState = EditorState::Browse;
    QString m_sSavedText;
    TableStamp m_lastRefresh;
};
