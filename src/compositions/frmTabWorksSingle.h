#pragma once
// A single-composition window: bound to one existing work, opened for the Views browser
// (OpenCompositionWindow), always editing; renaming its title is saved as a rename.

#include "compositions/CompositionWindow.h"

class frmTabWorksSingle : public CompositionWindow {
    Q_OBJECT
public:
    explicit frmTabWorksSingle(QWidget* parent = nullptr);

    int16_t OpenWork(); // -1 found and shown, 0 not found
    bool ConfirmCloseWork();
    bool holdsWork() const { return m_bWorkHeld != 0; }
    int16_t slot() const { return m_iSlot; }

    ui::TextBox* txtComposer;
    ui::TextBox* txtTitle;

protected:
    QString composerText() const override { return txtComposer->text(); }
    QString titleText() const override { return txtTitle->text(); }
    void setComposerText(const QString& text) override { txtComposer->setText(text); }
    void setTitleText(const QString& text) override { txtTitle->setText(text); }
    void enableWorkKeyButtons(int16_t) override {}
    void headerSaved(const WorkKey& before, const WorkSaveResult& result) override;

    void formLoad() override;
    void formActivate() override;
    void queryUnload(int& cancel, int unloadMode) override;
    void formUnload(int& cancel) override;

private:
    void EnterEditState();
    void onCancel();
    void onSave();
    void titleKeyPress(int& keyAscii);
    void titleLostFocus();

    QString m_sTitleOnFocus;
    int16_t m_bWorkHeld = 0;
    int16_t m_iSlot = 0;
};

// The Views browser's Open on a work row: opens a single-composition window on the work
// (composer, title) after its refusals, each with its own box, through the window factory
// registered under "frmTabWorksSingle". Answers the window, or nullptr when none came into
// being (the claim, slot and count are then given back) or the factory made another kind.
frmTabWorksSingle* OpenCompositionWindow(const QString& composer, const QString& title);
