// The add/edit composer and artist dialogs driven through their boxes and buttons: the
// modes, the checks and messages, the write with its rename cascade, the name caches and
// the name handed back to the caller.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <memory>

#include "deletes_catalogue.h"
#include "platform/ui/TextBox.h"
#include "reference/frmArtistModal.h"
#include "reference/frmComposerModal.h"
#include "support/PasteCases.h"

namespace {

using deletes_test::DeletesCatalogue;

struct Side {
    PersonKind kind;
    const char* table;
    const char* keyField;
    const char* existing; // a name the table holds
    const char* addCaption;
    const char* editCaption;
    const char* notFound;
    const char* duplicate;
};

const Side kSides[] = {
    {PersonKind::Composer, "Composers", "ComposerName", "Bach", "Add Composer", "Edit Composer",
     "Composer not found", "Duplicate key: Save not allowed. \nChange composer name or cancel."},
    {PersonKind::Artist, "Artists", "ArtistName", "Anna", "Add Artist", "Edit Artist",
     "Artist not found",
     "Duplicate Artist Name: Save not allowed. \nChange Artist Name or cancel."},
};

class PersonDialog : public DeletesCatalogue {
protected:
    void SetUp() override {
        DeletesCatalogue::SetUp();
        if (HasFatalFailure())
            return;
        insert("Composers", {{"ComposerName", "Bach"}, {"ShortName", "JSB"}, {"BornDay", 0}});
        ComposerNames << QStringLiteral("Bach");
        insert("Artists", {{"ArtistName", "Anna"}, {"ShortName", "A"}, {"BornDay", 0}});
        ArtistNames << QStringLiteral("Anna");
        insert("Works", {{"Composer", "Bach"}, {"Title", "Mass"}});
        insert("ArtistNotes", {{"ArtistName", "Anna"}, {"Title", "Bio"}, {"Notes", "Rome"}});
    }
    void TearDown() override {
        dlg.reset();
        DeletesCatalogue::TearDown();
    }

    PersonModalDialog* open(PersonKind kind, const QString& name, const QString& mode) {
        DialogArgs.Text1 = name;
        DialogArgs.Text2 = mode;
        if (kind == PersonKind::Composer)
            dlg = std::make_unique<frmComposerModal>();
        else
            dlg = std::make_unique<frmArtistModal>();
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg.get();
    }
    void typeName(const QString& keys) {
        dlg->txtName->setFocus();
        dlg->txtName->selectAllText();
        QTest::keyClicks(dlg->txtName, keys);
    }
    void save() { QTest::mouseClick(dlg->btnSave, Qt::LeftButton); }
    NameCache& cache(PersonKind kind) {
        return kind == PersonKind::Composer ? ComposerNames : ArtistNames;
    }
    TableStamp stamp(PersonKind kind) {
        return kind == PersonKind::Composer ? TableChangeStamps.Composers
                                            : TableChangeStamps.Artists;
    }

    std::unique_ptr<PersonModalDialog> dlg;
};

TEST_F(PersonDialog, EditOfANameThatIsNotThereBecomesANewRecord) {
    for (const Side& s : kSides) {
        SCOPED_TRACE(s.table);
        shell.clearRecords();
        open(s.kind, QStringLiteral("Nobody"), QStringLiteral("edit"));
        EXPECT_EQ(shell.statusText(), QString::fromLatin1(s.notFound));
        EXPECT_EQ(shell.beeps(), 1);
        EXPECT_EQ(dlg->txtName->text(), QString());
        EXPECT_EQ(dlg->caption(), QString::fromLatin1(s.addCaption));
        EXPECT_EQ(dlg->dialogMode(), 2);
        EXPECT_FALSE(shell.isBusy());

        typeName(QStringLiteral("Mozart"));
        const NameCache before = cache(s.kind);
        save();
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(DialogArgs.Text1, QStringLiteral("Mozart"));
        EXPECT_EQ(exactly(s.table, s.keyField, QStringLiteral("Mozart")), 1);
        // The artist dialog adds a new artist to the cache; the composer's callers add theirs.
        const NameCache expected =
            s.kind == PersonKind::Artist ? before + QStringList{"Mozart"} : before;
        EXPECT_EQ(cache(s.kind), expected);
    }
}

TEST_F(PersonDialog, ADuplicateInNewModeIsRefusedAndCancelHandsBackNothing) {
    for (const Side& s : kSides) {
        SCOPED_TRACE(s.table);
        const QString existing = QString::fromLatin1(s.existing).toLower();
        open(s.kind, existing, QStringLiteral("New"));
        EXPECT_EQ(dlg->caption(), QString::fromLatin1(s.addCaption));
        EXPECT_EQ(dlg->txtName->text(), existing);
        shell.expectExact(QString::fromLatin1(s.duplicate));
        save();
        EXPECT_EQ(shell.lastBox().icon, vbCritical);
        EXPECT_EQ(shell.lastBox().title, QStringLiteral("Error!"));
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->dialogMode(), 2);
        EXPECT_EQ(DialogArgs.Text1, QString());
        EXPECT_EQ(rows(QString::fromLatin1(s.table)).size(), 1);

        DialogArgs.Text1 = QStringLiteral("left by the caller");
        QTest::mouseClick(dlg->btnCancel, Qt::LeftButton);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(DialogArgs.Text1, QString());
    }
}

// An edit onto a name the table already holds must not overwrite the other person.
TEST_F(PersonDialog, AnEditOntoAnotherPersonsNameIsRefusedAndTouchesNoRow) {
    for (const Side& s : kSides) {
        SCOPED_TRACE(s.table);
        insert(s.table, {{s.keyField, "Other"}});
        const QStringList before = everything();
        open(s.kind, QString::fromLatin1(s.existing), QStringLiteral("Edit"));
        typeName(QStringLiteral("OTHER"));
        shell.expectExact(QString::fromLatin1(s.duplicate));
        save();
        EXPECT_EQ(shell.pendingExpectations(), 0);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->dialogMode(), 1);
        EXPECT_EQ(DialogArgs.Text1, QString());
        EXPECT_EQ(everything(), before);
    }
}

TEST_F(PersonDialog, TheNameHandedBackIsTheTrimmedNameTheRowHolds) {
    for (const Side& s : kSides) {
        SCOPED_TRACE(s.table);
        open(s.kind, QStringLiteral("  Haydn "), QStringLiteral("New"));
        save();
        EXPECT_EQ(DialogArgs.Text1, QStringLiteral("Haydn"));
        EXPECT_EQ(exactly(s.table, s.keyField, QStringLiteral("Haydn")), 1);
        if (s.kind == PersonKind::Artist) {
            EXPECT_EQ(cache(s.kind).last(), QStringLiteral("Haydn"));
        }
    }
}

TEST_F(PersonDialog, ARenameInEditModeCascadesAndBothCachesFollowIt) {
    struct Case {
        Side side;
        const char* dependentTable;
        const char* dependentField;
    };
    const Case cases[] = {{kSides[0], "Works", "Composer"},
                          {kSides[1], "ArtistNotes", "ArtistName"}};
    for (const Case& c : cases) {
        const Side& s = c.side;
        SCOPED_TRACE(s.table);
        const QString old = QString::fromLatin1(s.existing);
        const TableStamp before = stamp(s.kind);
        shell.advanceMs(1000);
        open(s.kind, old, QStringLiteral("Edit"));
        EXPECT_EQ(dlg->caption(), QString::fromLatin1(s.editCaption));
        EXPECT_EQ(dlg->txtShortName->text().isEmpty(), false);
        EXPECT_EQ(dlg->txtBornDay->text(), QString()); // a stored 0 shows empty
        typeName(QStringLiteral("Renamed "));
        save();
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(DialogArgs.Text1, QStringLiteral("Renamed"));
        EXPECT_EQ(column(s.table, s.keyField), QStringList{"Renamed"});
        EXPECT_EQ(column(c.dependentTable, c.dependentField), QStringList{"Renamed"});
        EXPECT_FALSE(cache(s.kind).contains(old));
        EXPECT_EQ(cache(s.kind).last(), QStringLiteral("Renamed"));
        EXPECT_TRUE(stamp(s.kind) > before);
        // The zero day was written back as Null.
        EXPECT_EQ(query(QStringLiteral("SELECT BornDay FROM %1").arg(QString::fromLatin1(s.table))),
                  QStringList{""});
    }
}

// A change of case or accents alone once left the cache with the old spelling, which
// every list then showed until a restart, although the row held the new one; and a change
// of case alone reached the person's row only, the tables that repeat the name keeping the
// old spelling.
TEST_F(PersonDialog, ARenameOfCaseOrAccentsAloneLeavesTheNewSpellingInTheCache) {
    struct Case {
        Side side;
        const char* newName;
        const char* dependentTable;
        const char* dependentField;
    };
    for (const Case& c : {Case{kSides[1], "ANNA", "ArtistNotes", "ArtistName"},
                          Case{kSides[1], "Anná", "ArtistNotes", "ArtistName"},
                          Case{kSides[0], "bach", "Works", "Composer"}}) {
        const Side& s = c.side;
        SCOPED_TRACE(c.newName);
        const QString old = column(s.table, s.keyField).value(0);
        open(s.kind, old, QStringLiteral("Edit"));
        dlg->txtName->setText(QString::fromUtf8(c.newName));
        save();
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(column(s.table, s.keyField), QStringList{QString::fromUtf8(c.newName)});
        EXPECT_EQ(column(c.dependentTable, c.dependentField),
                  QStringList{QString::fromUtf8(c.newName)});
        EXPECT_FALSE(cache(s.kind).contains(old));
        EXPECT_EQ(cache(s.kind).last(), QString::fromUtf8(c.newName));
    }
}

// A rename whose cascade fails must leave the person, the rows that repeat the name and
// the cache as they were, and the dialog open for a second try.
TEST_F(PersonDialog, AFailedRenameCascadeKeepsEverythingAndTheDialogOpen) {
    const struct {
        Side side;
        const char* dependentTable;
        const char* dependentField;
    } cases[] = {{kSides[0], "Works", "Composer"}, {kSides[1], "ArtistNotes", "ArtistName"}};
    for (const auto& c : cases) {
        const Side& s = c.side;
        SCOPED_TRACE(s.table);
        const QString old = QString::fromLatin1(s.existing);
        open(s.kind, old, QStringLiteral("Edit"));
        typeName(QStringLiteral("Renamed"));
        const NameCache cacheBefore = cache(s.kind);
        const TableStamp stampBefore = stamp(s.kind);
        vdb::failNthWrite(2, vdb::ErrEngine); // the first row of the cascade
        shell.expect(QStringLiteral("Error number 3000"));
        save();
        vdb::clearInjectedFaults();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->dialogMode(), 1);
        EXPECT_EQ(DialogArgs.Text1, QString());
        EXPECT_EQ(cache(s.kind), cacheBefore);
        EXPECT_TRUE(stamp(s.kind) == stampBefore);
        EXPECT_EQ(column(s.table, s.keyField), QStringList{old});
        EXPECT_EQ(column(c.dependentTable, c.dependentField), QStringList{old});
        EXPECT_FALSE(shell.isBusy());

        save(); // the same rename goes through once nothing fails
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(DialogArgs.Text1, QStringLiteral("Renamed"));
        EXPECT_EQ(column(c.dependentTable, c.dependentField), QStringList{"Renamed"});
    }
}

TEST_F(PersonDialog, AnEditOfOtherFieldsKeepsTheCallersNameAndRunsNoCascade) {
    open(PersonKind::Composer, QStringLiteral("Bach"), QStringLiteral("Edit"));
    dlg->txtShortName->setFocus();
    dlg->txtShortName->selectAllText();
    QTest::keyClicks(dlg->txtShortName, QStringLiteral("J.S."));
    save();
    EXPECT_EQ(DialogArgs.Text1, QStringLiteral("Bach"));
    EXPECT_EQ(query("SELECT ShortName FROM Composers"), QStringList{"J.S."});
    EXPECT_EQ(ComposerNames, QStringList{"Bach"});
}

// The dialogs judge a paste by the same rules as typing: the name box refuses a bar or a
// quote with "Invalid character", the short name takes them, a date box digits only, and
// nothing of a refused paste reaches the box.
TEST_F(PersonDialog, PastesFollowEachBoxsRules) {
    for (const Side& s : kSides) {
        SCOPED_TRACE(s.table);
        open(s.kind, QString(), QStringLiteral("New"));
        auto text = [](ui::TextBox* b) { return [b] { return b->text(); }; };
        ui::TextBox* name = dlg->txtName;
        ui::TextBox* year = dlg->txtBornYr;
        vtest::CheckPastes(
            shell, {{name, text(name), QStringLiteral("Suk | Josef"), false, "Invalid character"},
                    {name, text(name), QStringLiteral("Suk \"Josef\""), false, "Invalid character"},
                    {name, text(name), QString(300, u'n'), false, ""},
                    {name, text(name), QStringLiteral("Suk\x1bJosef"), false, ""},
                    {name, text(name), QStringLiteral("Suk, Josef"), true, ""},
                    {dlg->txtShortName, text(dlg->txtShortName), QStringLiteral("J|S"), true, ""},
                    {year, text(year), QStringLiteral("18x4"), false, "Must type in a number"},
                    {year, text(year), QStringLiteral("1874"), true, ""}});
        dlg.reset();
    }
}

TEST_F(PersonDialog, AFailedCheckKeepsTheDialogOpenAndTheCloseBoxSavesNothing) {
    for (const Side& s : kSides) {
        SCOPED_TRACE(s.table);
        open(s.kind, QStringLiteral("   "), QStringLiteral("New"));
        shell.expectExact(s.kind == PersonKind::Composer
                              ? QStringLiteral("Composer name cannot be blank! ")
                              : QStringLiteral("Artist name must be filled in! "));
        save();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->txtName->text(), QStringLiteral("   ")); // not rewritten trimmed
        typeName(QStringLiteral("Ravel"));
        dlg->txtBornMo->setText(QStringLiteral("3"));
        shell.expect(QStringLiteral("Invalid Born Date."));
        save();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(dlg->close());
        EXPECT_EQ(DialogArgs.Text1, QString());
        EXPECT_EQ(exactly(s.table, s.keyField, QStringLiteral("Ravel")), 0);
    }
}

} // namespace

namespace {

// Opened, the dialog has the focus in the name box with the proposed or found name selected
// whole, so a typed name replaces it (the caret used to stand at its start: "Bee" typed
// gave "BeeBach"). Esc with nothing to put back cancels the dialog, as in every other
// dialog; it used to do nothing, and the next key went into the name box.
TEST_F(PersonDialog, OpensWithTheNameSelectedAndEscCancels) {
    for (const Side& s : kSides) {
        for (const char* mode : {"New", "Edit"}) {
            SCOPED_TRACE(std::string(s.table) + " " + mode);
            const QString name =
                QString::fromLatin1(std::string(mode) == "New" ? "Beethoven" : s.existing);
            PersonModalDialog* d = open(s.kind, name, QString::fromLatin1(mode));
            QTRY_COMPARE(QApplication::focusWidget(), d->txtName);
            EXPECT_EQ(d->txtName->selText(), name);
            QTest::keyClicks(d->txtName, QStringLiteral("Bee"));
            EXPECT_EQ(d->txtName->text(), QStringLiteral("Bee"));
            // The first Esc puts the name back; the second, with nothing to put back, cancels.
            QTest::keyClick(d->txtName, Qt::Key_Escape);
            EXPECT_EQ(d->txtName->text(), name);
            EXPECT_TRUE(d->isVisible());
            QTest::keyClick(d->txtName, Qt::Key_Escape);
            EXPECT_FALSE(d->isVisible());
            EXPECT_EQ(DialogArgs.Text1, QString());
            dlg.reset();
        }
    }
}

} // namespace
