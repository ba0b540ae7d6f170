/*
 * Keeps a title list, a note's text box and the editing state in step for the window that holds
 * them. attach() stores the boxes and hooks and must run first, since the methods that touch the
 * boxes do so without a null test. A title picked, or typed and left, goes to the window's load
 * hook; remember() records what the boxes show, and changed() and cancel() work against that
 * record. beginNew() and beginEdit() leave browsing, saved() has to run while that state still
 * holds, and endEdit() returns to browsing. saved() and deleted() raise m_picking while they alter
 * the list.
 */
#include "core/TitledNotes.h"

#include <QObject>
#include <QStringList>

#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "core/PasteRules.h"
#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/db/Database.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/PictureButton.h"
#include "platform/ui/TextBox.h"

namespace {

platform::Shell& sh() {
    return platform::shell();
}

// The first entry equal to the text, letter case ignored; -1 when none.
int findTitleEntry(const ui::ComboBox& box, const QString& text) {
    for (int i = 0; i < box.count(); ++i)
        if (vdb::textEquals(box.itemText(i), text))
            return i;
    return -1;
}

} // namespace

QString NoteTitleOf(const QString& typed) {
    return typed.trimmed();
}

QString NoteNotFoundText() {
    return QStringLiteral("Serious problems here. ") + g_sLF +
           QStringLiteral("NoMatch when seeking Notes record changed by edit.'");
}

bool NoteChanged(const QString& savedTitle, const QString& savedText, const QString& shownTitle,
                 const QString& shownText) {
    return shownTitle != savedTitle || shownText != savedText;
}

// The title is tested before the text, so when both are blank the answer is Title.
NoteBlank BlankNote(const QString& title, const QString& text) {
    if (NoteTitleOf(title).isEmpty())
        return NoteBlank::Title;
    if (text.trimmed().isEmpty())
        return NoteBlank::Text;
    return NoteBlank::None;
}

void SetNoteStateFlags(NoteButtonFlags& flags, EditorState state) {
    // The pointers stand in the column order of kNoteStateButtons: New, Edit, Save, Cancel,
    // Delete. Swapping two would switch the wrong button. Print has no column and keeps its value
    // here.
    SetStateFlags({&flags.New, &flags.Edit, &flags.Save, &flags.Cancel, &flags.Delete},
                  kNoteStateButtons, state);
}

void TitledNotes::attach(QObject* context, ui::ComboBox* titles, ui::TextBox* text,
                         std::initializer_list<ui::PictureButton*> arrows, Hooks hooks,
                         Options options) {
    // The handlers below capture this, while their connections end with context or the boxes, so
    // this object has to live as long as those do.
    m_titles = titles;
    m_text = text;
    m_hooks = std::move(hooks);
    m_options = options;
    // Arrows are taken by position: first, previous, next, last. A list shorter than four leaves
    // null entries, which the loops over m_arrows skip.
    int i = 0;
    for (ui::PictureButton* b : arrows)
        if (i < 4)
            m_arrows[i++] = b;

    QObject::connect(titles, &ui::ComboBox::gotFocus, context,
                     [this] { m_titleAtFocus = m_titles->text(); });
    QObject::connect(titles, &ui::ComboBox::keyDown, context, [this](int& keyCode, int) {
        m_typeAhead.keyDown(*m_titles);
        if (keyCode == ui::vbKeyDelete)
            m_titleTyped = false;
    });
    QObject::connect(titles, &ui::ComboBox::change, context, [this] {
        // Text the window fills in itself, or typed before an owner is shown, must not count as
        // typed, or titleLeft() would load a note for it. Both hooks are called without a test for
        // empty, so the window has to supply them.
        if (!m_hooks.loading() && m_hooks.ownerShown())
            m_titleTyped = true;
        m_typeAhead.change(*m_titles);
    });

    QObject::connect(text, &ui::TextBox::gotFocus, context, [this] {
        m_textAtFocus = m_text->text();
        if (m_options.selectTextOnFocus)
            m_text->selectAllText();
    });
    // While a note is only shown its text is read-only: Delete and typing are refused.
    QObject::connect(text, &ui::TextBox::keyDown, context, [this](int& keyCode, int) {
        if (m_state == EditorState::Browse && keyCode == ui::vbKeyDelete) {
            keyCode = 0;
            sh().beep();
        }
    });
    QObject::connect(text, &ui::TextBox::keyPress, context, [this](int& keyAscii) {
        if (m_state == EditorState::Browse) {
            keyAscii = 0;
            sh().beep();
        } else if (keyAscii == ui::vbKeyEscape) {
            keyAscii = 0;
            // Esc puts back the text held when the box was entered. Browse does not get here, as
            // the branch above takes its keys.
            m_text->setText(m_textAtFocus);
        } else if (keyAscii == ui::vbKeyReturn) {
            m_text->setSelText(QString());
        }
    });
    // The rule reads m_state at the moment of the paste, so it need not be set again when the
    // state changes.
    text->setPasteRule(
        TextPasteRule(QString(), {}, [this] { return m_state != EditorState::Browse; }));

    const std::function<void()> moves[4] = {[this] { first(); }, [this] { previous(); },
                                            [this] { next(); }, [this] { last(); }};
    for (int a = 0; a < 4; ++a)
        if (m_arrows[a])
            QObject::connect(m_arrows[a], &QAbstractButton::clicked, context, moves[a]);
}

QString TitledNotes::title() const {
    return NoteTitleOf(m_titles->text());
}

bool TitledNotes::changed() const {
    // The raw box text is compared, not the trimmed title: with "Trio" saved, "Trio " counts as
    // changed under either option, while "TRIO" does so only when caseIsAChange is set.
    if (m_options.caseIsAChange)
        return NoteChanged(m_savedTitle, m_savedText, m_titles->text(), m_text->text());
    return m_titles->text().compare(m_savedTitle, Qt::CaseInsensitive) != 0 ||
           m_text->text().compare(m_savedText, Qt::CaseInsensitive) != 0;
}

NoteBlank TitledNotes::blank() const {
    return BlankNote(m_titles->text(), m_text->text());
}

void TitledNotes::remember(bool found, NoteButtonFlags& flags) {
    // A note not found leaves both remembered texts empty, so that cancel() then empties the
    // boxes. New, Save and Cancel keep their flags.
    flags.Edit = flags.Delete = flags.Print = found;
    m_savedTitle = found ? m_titles->text() : QString();
    m_savedText = found ? m_text->text() : QString();
}

NameBoxAction TitledNotes::titleKeyPress(int& keyAscii, bool allowed, bool refuseUnmatched) {
    sh().setStatusText(QString());
    auto refuse = [&] {
        keyAscii = 0;
        sh().beep();
        return NameBoxAction::Refuse;
    };
    if (!allowed)
        return refuse();
    NameBoxRule rule;
    rule.refuseUnmatched = refuseUnmatched;
    try {
        // The rule needs the stored size to judge the key; when the size can't be read the key is
        // refused rather than judged without it.
        rule.definedSize = m_hooks.titleSize();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return refuse();
    }
    return NameBoxKeyPress(*m_titles, m_typeAhead, rule, keyAscii, m_titleAtFocus,
                           [this](const QString& t) { m_titles->setText(t); });
}

bool TitledNotes::titlePicked(const QString& notFoundCaption) {
    sh().setStatusText(QString());
    // saved() and deleted() move the list themselves; without this test a pick raised by their
    // moves would load a note in the middle of their work.
    if (m_picking)
        return false;
    if (editing()) {
        m_titles->setText(m_titleAtFocus);
        sh().beep();
        sh().setStatusText(QStringLiteral("Complete Notes changes before changing Title"));
        return false;
    }
    // Emptied before the load, so that a title not found doesn't stand beside the previous note's
    // text. The pick still counts as taken then: true is returned and the title becomes the one
    // Esc puts back.
    m_text->setText(QString());
    if (!m_hooks.load())
        ShowMessageLines({QStringLiteral("Serious problems. "),
                          QStringLiteral("Did not find Note when we should have!")},
                         vbOKOnly, vbCritical, notFoundCaption);
    m_titleAtFocus = m_titles->text();
    return true;
}

void TitledNotes::titleLeft() {
    // While a note is edited, a typed title is its new name, so nothing is loaded. The load's
    // answer is dropped: this method tells the user nothing when no note is found.
    if (m_titleTyped && m_state == EditorState::Browse)
        m_hooks.load();
    m_titleAtFocus = m_titles->text();
    m_titleTyped = false;
}

void TitledNotes::beginNew(NoteButtonFlags& flags) {
    // The remembered title and text are left alone, which lets cancel() bring the earlier note
    // back.
    m_state = EditorState::New;
    m_titles->setText(QString());
    m_text->setText(QString());
    if (m_hooks.toNotes)
        m_hooks.toNotes();
    m_titles->setFocus();
    SetNoteStateFlags(flags, EditorState::New);
    if (m_options.printOnNew)
        flags.Print = true;
}

void TitledNotes::beginEdit(NoteButtonFlags& flags) {
    m_state = EditorState::Edit;
    if (m_hooks.toNotes)
        m_hooks.toNotes();
    m_text->setFocus();
    SetNoteStateFlags(flags, EditorState::Edit);
}

void TitledNotes::endEdit(NoteButtonFlags& flags, bool canAdd) {
    SetNoteStateFlags(flags, EditorState::Browse);
    // The Browse row keeps Edit, Delete and New as they were, so they are set here, from the title
    // box as it stands; cancel() or saved() therefore belongs before this call.
    flags.Edit = flags.Delete = flags.Print = !m_titles->text().isEmpty();
    flags.New = canAdd;
    m_state = EditorState::Browse;
}

void TitledNotes::cancel() {
    m_titles->setText(m_savedTitle);
    m_text->setText(m_savedText);
}

void TitledNotes::saved(const QString& storedTitle) {
    m_picking = true;
    // The state tells an added note from a rewritten one, so endEdit() must not have run yet.
    // Retitling "Trio" to "trio" takes the second branch too: the texts differ exactly, and the
    // old entry is found with case ignored, removed and added anew.
    if (m_state == EditorState::New) {
        m_titles->addItem(storedTitle);
        for (ui::PictureButton* b : m_arrows)
            if (b)
                b->setEnabled(true);
    } else if (storedTitle != m_savedTitle) {
        const int old = findTitleEntry(*m_titles, m_savedTitle);
        if (old >= 0)
            m_titles->removeItem(old);
        m_titles->addItem(storedTitle);
    }
    // The box shows the stored title without it counting as typed.
    if (m_titles->text() != storedTitle) {
        m_titles->setText(storedTitle);
        m_titleTyped = false;
    }
    m_picking = false;
    m_savedTitle = storedTitle;
    m_savedText = m_text->text();
    m_titleAtFocus = storedTitle;
}

void TitledNotes::deleted(const QString& title, NoteButtonFlags& flags) {
    m_picking = true;
    const int index = findTitleEntry(*m_titles, title);
    if (index >= 0) {
        // Choosing the entry before it goes would show its (deleted) note: picking() holds.
        m_titles->setListIndex(index);
        m_titles->removeItem(index);
    }
    m_titles->setText(QString());
    m_text->setText(QString());
    m_picking = false;
    m_savedTitle.clear();
    m_savedText.clear();
    flags.Edit = flags.Delete = flags.Print = false;
}

bool TitledNotes::deleteNote(const QString& title, NoteButtonFlags& flags,
                             const std::function<bool()>& deleteRow) {
    try {
        // Both failures return before deleted() runs, so the list and the boxes still show the
        // note when its row was not removed.
        if (!deleteRow()) {
            ShowMessage(NoteNotFoundText(), vbOKOnly, vbCritical, QStringLiteral("Error!"));
            return false;
        }
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return false;
    }
    deleted(title, flags);
    sh().beep();
    sh().setStatusText(QStringLiteral("Notes deleted"));
    return true;
}

void TitledNotes::refuseSave(const QString& text, bool beepFirst, NoteBlank box) {
    if (beepFirst)
        sh().beep();
    ShowMessage(text, vbOKOnly, vbCritical, QStringLiteral("Error!"));
    if (m_hooks.toNotes)
        m_hooks.toNotes();
    // Any value but Text, None included, puts the user in the title box.
    if (box == NoteBlank::Text)
        m_text->setFocus();
    else
        m_titles->setFocus();
}

bool TitledNotes::askSave(bool ask, const QString& question, const std::function<bool()>& save,
                          const std::function<void()>& asked) {
    if (!changed())
        return true;
    // With ask false the answer stays Yes: the note is saved without a question and asked doesn't
    // run.
    int answer = vbYes;
    if (ask) {
        answer = ShowMessage(question, vbYesNoCancel, vbQuestion, QStringLiteral("Varneth"));
        if (asked)
            asked();
    }
    if (answer == vbYes) {
        if (save())
            return true;
        g_sMsg.clear();
        return false;
    }
    // No leaves the edited text in the boxes; the remembered note is not put back here.
    if (answer == vbNo)
        return true;
    if (m_hooks.toNotes)
        m_hooks.toNotes();
    m_text->setFocus();
    return false;
}

// ---- the arrows ---------------------------------------------------------------------------

int TitledNotes::position() const {
    int pos = m_titles->listIndex();
    // A typed title may have no list index, so it is looked up by its text to give the arrows a
    // starting point.
    if (m_options.findTypedTitle && pos < 0 && !m_titles->text().isEmpty())
        pos = FindInSortedCombo(*m_titles, m_titles->text(), SEARCH_EXACT);
    return pos;
}

// Each move chooses an entry, which raises the list's click: the window shows its note.
void TitledNotes::first() {
    if (m_titles->count() == 0)
        sh().beep();
    else
        m_titles->setListIndex(0);
}

void TitledNotes::last() {
    if (m_titles->count() == 0)
        sh().beep();
    else
        m_titles->setListIndex(m_titles->count() - 1);
}

void TitledNotes::previous() {
    const int pos = m_titles->count() == 0 ? -1 : position();
    if (pos <= 0)
        sh().beep();
    else
        m_titles->setListIndex(pos - 1);
}

void TitledNotes::next() {
    const int last = m_titles->count() - 1;
    if (last >= 0 && m_titles->listIndex() < last) {
        // With three titles last is 2: index -1 moves to 0 and 1 to 2, while 2 beeps. A typed
        // title can pass the outer test with index -1 and still be found at 2, so the position is
        // tested again.
        const int pos = position();
        if (pos + 1 <= last) {
            m_titles->setListIndex(pos + 1);
            return;
        }
    }
    sh().beep();
}
