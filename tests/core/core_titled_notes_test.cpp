#include <gtest/gtest.h>

#include <QMap>
#include <QWidget>

#include "core/TitledNotes.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/TextBox.h"
#include "support/ScriptedShell.h"

namespace {

QStringList entriesOf(const ui::ComboBox& cmb) {
    QStringList out;
    for (int i = 0; i < cmb.count(); ++i)
        out.append(cmb.itemText(i));
    return out;
}

// A notes window's boxes on the shared machinery, its stored notes a map the load reads:
// "Booklet" and "letters".
struct NotesWindow {
    NotesWindow() {
        notes.attach(&owner, titles, text, {},
                     {.ownerShown = [] { return true; },
                      .loading = [] { return false; },
                      .load = [this] { return load(); },
                      .titleSize = [] { return 50; },
                      .toNotes = {}},
                     {});
        QObject::connect(titles, &ui::ComboBox::click, &owner,
                         [this] { notes.titlePicked(QString()); });
        for (const QString& t : {QStringLiteral("Booklet"), QStringLiteral("letters")}) {
            titles->addItem(t);
            stored[t] = QStringLiteral("text of ") + t;
        }
    }
    bool load() {
        const auto it = stored.constFind(titles->text());
        const bool found = it != stored.constEnd();
        text->setText(found ? *it : QString());
        notes.remember(found, flags);
        return found;
    }

    QWidget owner;
    ui::ComboBox* titles = new ui::ComboBox(&owner, ui::ComboBox::DropDownCombo, true);
    ui::TextBox* text = new ui::TextBox(&owner, true);
    EditorStateField state;
    TitledNotes notes{state};
    NoteButtonFlags flags;
    QMap<QString, QString> stored;
};

// The one title rule: what is typed is trimmed before it is judged, stored and listed; a
// title of blanks is refused; a retitle that changes only the letter case replaces the
// entry, so the list never holds a title no row has.
TEST(TitledNotes, TitlesAreTrimmedBeforeTheyAreJudgedStoredAndListed) {
    ScriptedShell shell;
    const struct {
        const char* name;
        const char* shown; // the note edited; "" for a new note
        const char* typed;
        NoteBlank blank;
        const char* stored;
        QStringList listed;
    } cases[] = {
        {"new, blanks around",
         "",
         "  Liner ",
         NoteBlank::None,
         "Liner",
         {"Booklet", "letters", "Liner"}},
        {"new, blanks only", "", "   ", NoteBlank::Title, "", {}},
        {"new, empty", "", "", NoteBlank::Title, "", {}},
        {"retitled, case only",
         "letters",
         " Letters",
         NoteBlank::None,
         "Letters",
         {"Booklet", "Letters"}},
        {"retitled", "Booklet", "Liner  ", NoteBlank::None, "Liner", {"letters", "Liner"}},
        {"kept", "Booklet", "Booklet", NoteBlank::None, "Booklet", {"Booklet", "letters"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotesWindow w;
        const bool isNew = !*c.shown;
        if (isNew) {
            w.notes.beginNew(w.flags);
            EXPECT_EQ(w.state, EditorState::New);
            w.text->setText(QStringLiteral("A note"));
        } else {
            w.titles->setListIndex(int(w.titles->findText(QLatin1String(c.shown))));
            ASSERT_EQ(w.text->text(), QStringLiteral("text of ") + QLatin1String(c.shown));
            w.notes.beginEdit(w.flags);
            EXPECT_EQ(w.state, EditorState::Edit);
        }
        w.titles->setText(QLatin1String(c.typed));
        EXPECT_EQ(w.notes.blank(), c.blank);
        if (c.blank != NoteBlank::None)
            continue;
        EXPECT_EQ(w.notes.title(), QLatin1String(c.stored));
        w.notes.saved(w.notes.title());
        EXPECT_EQ(entriesOf(*w.titles), c.listed);
        EXPECT_EQ(w.titles->text(), QLatin1String(c.stored));
        EXPECT_EQ(w.notes.savedTitle(), QLatin1String(c.stored));
        EXPECT_FALSE(w.notes.changed());
    }
}

// A pick while a note is being edited is refused and the title on entry comes back; a
// delete takes its entry out whatever its letter case and leaves nothing to cancel back.
TEST(TitledNotes, PicksWhileEditingAreRefusedAndDeletesLeaveNothingBehind) {
    ScriptedShell shell;
    NotesWindow w;
    w.titles->setListIndex(0);
    EXPECT_EQ(w.text->text(), QStringLiteral("text of Booklet"));
    EXPECT_TRUE(w.flags.Edit && w.flags.Delete && w.flags.Print);
    w.notes.beginEdit(w.flags);
    w.notes.setTitleAtFocus(QStringLiteral("Booklet"));
    w.titles->setListIndex(1);
    EXPECT_EQ(w.titles->text(), QStringLiteral("Booklet"));
    EXPECT_EQ(w.text->text(), QStringLiteral("text of Booklet"));
    EXPECT_EQ(shell.statusText(), QStringLiteral("Complete Notes changes before changing Title"));
    w.notes.cancel();
    w.notes.endEdit(w.flags, true);
    EXPECT_EQ(w.state, EditorState::Browse);

    w.titles->setText(QStringLiteral("LETTERS"));
    w.notes.deleted(w.titles->text(), w.flags);
    EXPECT_EQ(entriesOf(*w.titles), QStringList{"Booklet"});
    EXPECT_EQ(w.titles->text(), QString());
    EXPECT_EQ(w.text->text(), QString());
    EXPECT_FALSE(w.flags.Edit || w.flags.Delete || w.flags.Print);
    EXPECT_TRUE(shell.boxes().isEmpty()); // the delete's pick showed no note
    w.notes.cancel();
    EXPECT_EQ(w.titles->text(), QString());
    EXPECT_EQ(w.text->text(), QString());
}

} // namespace
