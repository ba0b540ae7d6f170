// The header save: its checks in order with their texts and boxes, the Recordings row and
// the move of every child row to a changed key in one transaction, duplicates, and a failure
// at any write leaving the six tables as they were.
#include <gtest/gtest.h>

#include "recording_data_catalogue.h"
#include "recordings/RecordingSave.h"

namespace {

using recording_test::RecordingCatalogue;
using Outcome = RecordingSaveResult::Outcome;
using Box = RecordingHeaderBox;

// Shared start for the header save tests: fill() lays down recordings, the test edits a copy of
// the texts that editTexts() reads back for one of them, and save() hands them over with the key
// the row is stored under. The tests then compare whole tables, or the six row counts of
// keyRows(), with what they were before.
class RecordingHeaderSave : public RecordingCatalogue {
protected:
    // DG 200 has 3 selections with 2 movement times each, 2 artists assigned to all three
    // and 2 notes; DG 100 and DG 300 sort around it with rows of their own, and DG 2000
    // sorts between 200 and 300.
    void fill() {
        // IDs sort as text here, so the order is 100, 200, 2000, 300. The neighbour 2000 also
        // begins with 200, which would show up a move that matched only the beginning of an ID.
        fullRecording("DG", "200", 3, 2, 2, 2);
        fullRecording("DG", "100", 1, 1, 1, 1);
        fullRecording("DG", "2000", 1, 1, 1, 1);
        fullRecording("DG", "300", 2, 1, 1, 1);
        // Set by hand to the number of recordings above, so that a test can tell a save that adds
        // one (5) from a save that must leave the count alone (4).
        RecordingCount = 4;
    }

    // The key in stored is the one the row has now, and boxes holds the wanted one; a key change
    // is the difference between the two. A new recording has no row yet and passes an empty key.
    RecordingSaveResult save(const RecordingKey& stored, const RecordingHeader& boxes,
                             RecordingSaveState state = RecordingSaveState::Edit,
                             RecordingWindowKind kind = RecordingWindowKind::ControlCenter) {
        return SaveRecordingHeader(kind, state, stored, boxes, media());
    }

    // Valid boxes of a new recording, as New leaves them.
    static RecordingHeader newBoxes(const char* label, const char* id) {
        RecordingHeader h;
        h.Label = QString::fromLatin1(label);
        h.ID = QString::fromLatin1(id);
        h.Title = QStringLiteral("New one");
        // The zero time and zero amount are filled masks that pass the checks and are stored as 0.
        // Year stays untouched, and ANewRecordingIsAddedAndCountedAfterTheCommit expects it to be
        // stored empty.
        h.Time = QStringLiteral("000:00");
        h.Paid = QStringLiteral("0000.00");
        return h;
    }

    // From fill(): 1 recording, 3 selections, 3 x 2 = 6 movement times, 3 x 2 = 6 artist
    // assignments, and 2 rows each for the artists and the notes. A change to the numbers for DG
    // 200 in fill() must be carried over here.
    static constexpr const char* kFull200 = "1,3,6,2,6,2"; // DG 200's rows in the six tables
};

TEST_F(RecordingHeaderSave, TheChecksRefuseInTheirOrderWithTheirTextsAndBoxes) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything; each one
        // works only on the header it is given.
        void (*edit)(RecordingHeader&);
        int check;
        const char* text;
        Box box;
        RefusalShown shown;
    };
    // The rows follow the check numbers. Time and amount are each checked twice: 012:75 is
    // completely filled and passes check 4, then fails check 11 on its seconds, while 30000.01 is
    // a number and passes check 12, then fails check 13 on its range.
    const Case cases[] = {
        {"a blank label", [](RecordingHeader& h) { h.Label = "  "; }, 1, "Label cannot be blank!",
         Box::Label, RefusalShown::StopBox},
        {"a blank ID before a bad medium",
         [](RecordingHeader& h) {
             // Two boxes are wrong on purpose: the blank ID is check 2 and the medium X would be
             // check 3, so the answer 2 proves the order and not just the refusal.
             h.ID = "";
             h.Media = "X";
         },
         2, "ID cannot be blank!", Box::ID, RefusalShown::StopBox},
        {"a medium typed as the beginning of an entry", [](RecordingHeader& h) { h.Media = "Cas"; },
         3, "Media not valid", Box::Media, RefusalShown::Status},
        {"a medium before a bad time",
         [](RecordingHeader& h) {
             // Again two faults, check 3 against check 4. Swapping the two checks in the save
             // would turn the answer into the time's text.
             h.Media = "DVD";
             h.Time = "x";
         },
         3, "Media not valid", Box::Media, RefusalShown::Status},
        {"minutes with an unfilled position", [](RecordingHeader& h) { h.Time = "0#2:15"; }, 4,
         "Time not valid", Box::TotalTime, RefusalShown::Status},
        {"the four-digit mask left unfilled", [](RecordingHeader& h) { h.Time = "####:##"; }, 4,
         "Time not valid", Box::TotalTime, RefusalShown::Status},
        {"an incomplete SPARS code", [](RecordingHeader& h) { h.SPARS = "DD"; }, 5,
         "SPARS code not valid", Box::SPARS, RefusalShown::Status},
        {"an incomplete owned word", [](RecordingHeader& h) { h.Owned = "Wa"; }, 6,
         "'Owned?' not valid", Box::Owned, RefusalShown::Status},
        {"an incomplete reissue word", [](RecordingHeader& h) { h.Reissue = "Ye"; }, 7,
         "Reissue not valid", Box::Reissue, RefusalShown::Status},
        {"a sound rating that is no word", [](RecordingHeader& h) { h.RateSound = "Very"; }, 8,
         "Sound rating not valid", Box::RateSound, RefusalShown::Status},
        {"a performance rating before a bad year",
         [](RecordingHeader& h) {
             // The rating is check 9 and the year 1800 would fail check 10, so the rating must be
             // the one reported.
             h.RatePerf = "Best";
             h.Year = "1800";
         },
         9, "Performance rating not valid", Box::RatePerformance, RefusalShown::Status},
        {"a year after next year", [](RecordingHeader& h) { h.Year = "2028"; }, 10,
         "Year Released must be between 1900 and 2027", Box::Year, RefusalShown::PlainBox},
        {"a year before 1900", [](RecordingHeader& h) { h.Year = "1899"; }, 10,
         "Year Released must be between 1900 and 2027", Box::Year, RefusalShown::PlainBox},
        {"a pasted year that is no number", [](RecordingHeader& h) { h.Year = "20x6"; }, 10,
         "Year Released must be between 1900 and 2027", Box::Year, RefusalShown::PlainBox},
        {"75 seconds", [](RecordingHeader& h) { h.Time = "012:75"; }, 11, "Time is invalid",
         Box::TotalTime, RefusalShown::Status},
        {"60 seconds", [](RecordingHeader& h) { h.Time = "012:60"; }, 11, "Time is invalid",
         Box::TotalTime, RefusalShown::Status},
        {"a partly filled amount", [](RecordingHeader& h) { h.Paid = "##12.50"; }, 12,
         "Amount Paid has invalid characters", Box::Price, RefusalShown::Status},
        {"an amount that is no number", [](RecordingHeader& h) { h.Paid = "12,50"; }, 12,
         "Amount Paid has invalid characters", Box::Price, RefusalShown::Status},
        {"an amount above 30000", [](RecordingHeader& h) { h.Paid = "30000.01"; }, 13,
         "Amount paid must be between 0 and 30000.00", Box::Price, RefusalShown::PlainBox},
        {"a negative amount", [](RecordingHeader& h) { h.Paid = "-1.00"; }, 13,
         "Amount paid must be between 0 and 30000.00", Box::Price, RefusalShown::PlainBox},
        {"a pasted bar in the label", [](RecordingHeader& h) { h.Label = "D|G"; }, 14,
         "Invalid character", Box::Label, RefusalShown::Status},
        {"a pasted backslash in the ID", [](RecordingHeader& h) { h.ID = "2\\00"; }, 14,
         "Invalid character", Box::ID, RefusalShown::Status},
        {"a pasted tab inside the ID", [](RecordingHeader& h) { h.ID = "2\t00"; }, 14,
         "Invalid character", Box::ID, RefusalShown::Status},
        {"a double quote in the title", [](RecordingHeader& h) { h.Title = "The \"Emperor\""; }, 14,
         "Invalid character", Box::Title, RefusalShown::Status},
        {"a line feed in the title", [](RecordingHeader& h) { h.Title = "Two\nlines"; }, 14,
         "Invalid character", Box::Title, RefusalShown::Status},
    };
    fill();
    // Taken once, before the loop, so the single comparison after it covers all cases: a refused
    // save that wrote anything would show there.
    const QStringList before = recordingTables();
    const RecordingHeader base = editTexts("DG", "200");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, otherwise the fault of an earlier case would stay in the
        // boxes and be refused first.
        RecordingHeader boxes = base;
        c.edit(boxes);
        // The stored key stays DG 200 even where the case spoils the label or ID box, because it
        // names the row and not the text typed.
        const RecordingSaveResult r = save({"DG", "200"}, boxes);
        EXPECT_EQ(r.outcome, Outcome::Refused);
        EXPECT_EQ(r.refusal.Check, c.check);
        EXPECT_EQ(r.refusal.Text.toStdString(), c.text);
        EXPECT_EQ(r.refusal.Box, c.box);
        EXPECT_EQ(r.refusal.Shown, c.shown);
    }
    EXPECT_EQ(recordingTables(), before);
    // A refusal must not leave a transaction open on the shared database handle, where later
    // writes would fall into it.
    EXPECT_FALSE(g_db.inTransaction());
}

TEST_F(RecordingHeaderSave, WhatPassesTheChecks) {
    struct Case {
        const char* what;
        void (*edit)(RecordingHeader&);
    };
    // The accepted side of the limits refused above: 2027 against 2028, 1900 against 1899, 59
    // seconds against 60, and 30000.00 against 30000.01.
    const Case cases[] = {
        {"empty time, amount, owned, reissue and rating boxes",
         [](RecordingHeader& h) {
             h.Time = h.Paid = h.Owned = h.Reissue = h.RateSound = h.RatePerf = "";
         }},
        {"the empty three-digit time mask and both empty amount masks",
         [](RecordingHeader& h) {
             // An untouched mask counts as an empty box, but for the time only the three-digit one
             // does; the four-digit ####:## is refused by check 4. For the amount both widths
             // pass.
             h.Time = "###:##";
             h.Paid = "####.##";
         }},
        {"the three-digit empty amount mask", [](RecordingHeader& h) { h.Paid = "###.##"; }},
        {"list words in another letter case",
         [](RecordingHeader& h) {
             // The entries of the lists are matched without regard to letter case, though a mere
             // beginning of an entry such as Wa or Ye is refused.
             h.Media = "sacd";
             h.SPARS = "ddd";
             h.Owned = "want";
             h.Reissue = "NO";
             h.RateSound = "very good";
             h.RatePerf = "POOR";
         }},
        {"next year, 59 seconds and 30000",
         [](RecordingHeader& h) {
             h.Year = "2027";
             h.Time = "999:59";
             h.Paid = "30000.00";
         }},
        {"the year 1900", [](RecordingHeader& h) { h.Year = "1900"; }},
    };
    fill();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read anew in each round because the previous case was really saved: the second case
        // starts from the row with the emptied boxes. No case touches label or ID, so DG 200 stays
        // the right key throughout.
        RecordingHeader boxes = editTexts("DG", "200");
        c.edit(boxes);
        const RecordingSaveResult r = save({"DG", "200"}, boxes);
        EXPECT_EQ(r.outcome, Outcome::Saved) << r.refusal.Text.toStdString();
    }
}

TEST_F(RecordingHeaderSave, TheSingleWindowSaysSpacesAndChecksItsBoxesAsTyped) {
    fill();
    RecordingHeader boxes = editTexts("DG", "200");
    boxes.ID = QStringLiteral("   ");
    const RecordingSaveResult blankID =
        save({"DG", "200"}, boxes, RecordingSaveState::Edit, RecordingWindowKind::SingleRecording);
    EXPECT_EQ(blankID.refusal.Text, QStringLiteral("ID cannot be spaces!"));
    // The ID box still holds only spaces, so both are blank now, and the label's text shows that
    // the label is checked first.
    boxes.Label = QString();
    EXPECT_EQ(
        save({"DG", "200"}, boxes, RecordingSaveState::Edit, RecordingWindowKind::SingleRecording)
            .refusal.Text,
        QStringLiteral("Label cannot be spaces!"));

    // A medium with a blank behind it: the Control Center trims it, the single window does
    // not, so only the Control Center finds it in the list.
    boxes = editTexts("DG", "200");
    boxes.Media = QStringLiteral("LP ");
    EXPECT_EQ(
        save({"DG", "200"}, boxes, RecordingSaveState::Edit, RecordingWindowKind::SingleRecording)
            .refusal.Text,
        QStringLiteral("Media not valid"));
    EXPECT_EQ(save({"DG", "200"}, boxes).outcome, Outcome::Saved);

    // The single window trims as it writes: an untrimmed title and ID are stored trimmed.
    boxes = editTexts("DG", "200");
    boxes.Title = QStringLiteral("  Trimmed  ");
    // Trimmed, this is the stored ID again, so the row must still be found under 200 with all its
    // child rows.
    boxes.ID = QStringLiteral(" 200 ");
    EXPECT_EQ(
        save({"DG", "200"}, boxes, RecordingSaveState::Edit, RecordingWindowKind::SingleRecording)
            .outcome,
        Outcome::Saved);
    EXPECT_EQ(query("SELECT Title FROM Recordings WHERE ID = '200'"), QStringList{"Trimmed"});
    EXPECT_EQ(keyRows("DG", "200"), kFull200);
}

// Changing the ID must carry every child row along, whichever way the new ID sorts against
// the old one and against its neighbours, and leave the neighbours' rows alone.
TEST_F(RecordingHeaderSave, AChangedIDMovesEveryChildRowWhereverItSorts) {
    fill();
    // The counts of the three neighbours in one string, 1,1,1,1,1,1/1,1,1,1,1,1/1,2,2,1,2,1,
    // compared again after each step.
    const QString neighbours =
        keyRows("DG", "100") + u'/' + keyRows("DG", "2000") + u'/' + keyRows("DG", "300");
    struct Step {
        const char* what;
        const char* from;
        const char* to;
    };
    // The steps form a chain, each starting from the key the last one wrote. As text, 050 sorts
    // before 100, 2500 between 2000 and 300, 900 after 300, and 9000 directly behind 900. The
    // position matters because code that changes keys while walking rows in key order can skip a
    // row or meet it twice.
    const Step steps[] = {{"before every neighbour", "200", "050"},
                          {"between two neighbours", "050", "2500"},
                          {"after every neighbour", "2500", "900"},
                          {"right after the old key", "900", "9000"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        RecordingHeader boxes = editTexts("DG", s.from);
        boxes.ID = QString::fromLatin1(s.to);
        const RecordingSaveResult r = save({"DG", s.from}, boxes);
        // Fatal, because the next step has no row to start from if this one was not saved.
        ASSERT_EQ(r.outcome, Outcome::Saved);
        EXPECT_TRUE(r.rekeyed);
        EXPECT_EQ(r.savedKey.ID, QString::fromLatin1(s.to));
        EXPECT_EQ(keyRows("DG", s.to), kFull200);
        // Checking the old key as well tells a move from a copy.
        EXPECT_EQ(keyRows("DG", s.from), "0,0,0,0,0,0");
        EXPECT_EQ(keyRows("DG", "100") + u'/' + keyRows("DG", "2000") + u'/' + keyRows("DG", "300"),
                  neighbours);
    }
    // A key change adds no recording, so the count must not follow the number of saves.
    EXPECT_EQ(RecordingCount, 4);
}

TEST_F(RecordingHeaderSave, AChangedLabelMovesEveryChildRowToo) {
    fill();
    RecordingHeader boxes = editTexts("DG", "200");
    // The blanks around the label are trimmed before the key is formed, so the rows are looked for
    // under EMI below.
    boxes.Label = QStringLiteral("  EMI ");
    const RecordingSaveResult r = save({"DG", "200"}, boxes);
    ASSERT_EQ(r.outcome, Outcome::Saved);
    EXPECT_EQ(r.savedKey.Label, QStringLiteral("EMI"));
    EXPECT_EQ(keyRows("EMI", "200"), kFull200);
    EXPECT_EQ(keyRows("DG", "200"), "0,0,0,0,0,0");
    EXPECT_EQ(keyRows("DG", "2000"), "1,1,1,1,1,1");
}

// An ID corrected in letter case or accents alone used to be no key change: the row took the
// new spelling and the child rows kept the old one. It is a key change now, carried into
// every child row, with no duplicate refusal against the recording itself.
TEST_F(RecordingHeaderSave, AnIDCorrectedInCaseOrAccentsMovesEveryChildRow) {
    fullRecording("DG", "abc", 3, 2, 2, 2);
    fullRecording("DG", "abd", 1, 1, 1, 1);
    // Follows the spelling now stored. The first round changes letter case alone, abc to ABC, and
    // the second an accent alone, ABC to ÁBC.
    QString stored = QStringLiteral("abc");
    for (const char* spelling : {"ABC", "ÁBC"}) {
        SCOPED_TRACE(spelling);
        RecordingHeader boxes = editTexts("DG", stored);
        // Read as UTF-8, unlike the plain texts elsewhere, because of the accented letter.
        boxes.ID = QString::fromUtf8(spelling);
        EXPECT_TRUE(changed(boxes, "DG", stored));
        const RecordingSaveResult r = save({"DG", stored}, boxes);
        ASSERT_EQ(r.outcome, Outcome::Saved);
        EXPECT_TRUE(r.rekeyed);
        EXPECT_EQ(keyRows("DG", boxes.ID), kFull200);
        // This works only because keyRows() tells spellings apart: it must find 20 rows under the
        // new one and none under the old.
        EXPECT_EQ(keyRows("DG", stored), "0,0,0,0,0,0");
        EXPECT_FALSE(changed(editTexts("DG", boxes.ID), "DG", boxes.ID));
        stored = boxes.ID;
    }
    EXPECT_EQ(keyRows("DG", "abd"), "1,1,1,1,1,1");
}

TEST_F(RecordingHeaderSave, OntoAnExistingKeyIsADuplicateAndChangesNothing) {
    fill();
    const QStringList before = recordingTables();
    {
        SCOPED_TRACE("an edited recording onto another's ID, in another case");
        RecordingHeader boxes = editTexts("DG", "200");
        boxes.ID = QStringLiteral("300");
        // A second change besides the key, so that a save which wrote the header before noticing
        // the duplicate would show in the tables.
        boxes.Title = QStringLiteral("Changed too");
        const RecordingSaveResult r = save({"DG", "200"}, boxes);
        EXPECT_EQ(r.outcome, Outcome::Duplicate);
        EXPECT_EQ(r.errorNumber, vdb::ErrDuplicateKey);
    }
    {
        SCOPED_TRACE("a new recording onto an existing key");
        // The label dg meets the stored DG, so a duplicate key is recognised whatever its letter
        // case.
        const RecordingSaveResult r = save({}, newBoxes("dg", "100"), RecordingSaveState::New);
        EXPECT_EQ(r.outcome, Outcome::Duplicate);
    }
    {
        SCOPED_TRACE("onto a key whose only rows are orphans left under it");
        // A note without a Recordings row. Checking the Recordings table alone would find 777
        // free, and the move would then mix DG 200's notes with the leftover one.
        insert("RecordingNotes",
               {{"Label", "DG"}, {"ID", "777"}, {"Title", "Note 1"}, {"Notes", "left over"}});
        const QStringList withOrphan = recordingTables();
        RecordingHeader boxes = editTexts("DG", "200");
        boxes.ID = QStringLiteral("777");
        EXPECT_EQ(save({"DG", "200"}, boxes).outcome, Outcome::Duplicate);
        EXPECT_EQ(recordingTables(), withOrphan);
        // The orphan must go before the last comparison, as the first snapshot was taken without
        // it.
        db.execute(QStringLiteral("DELETE FROM RecordingNotes WHERE ID = '777'"));
    }
    EXPECT_EQ(recordingTables(), before);
    EXPECT_EQ(RecordingCount, 4);
    EXPECT_FALSE(g_db.inTransaction());
}

TEST_F(RecordingHeaderSave, ANewRecordingIsAddedAndCountedAfterTheCommit) {
    fill();
    const RecordingSaveResult r = save({}, newBoxes(" DG ", " 150 "), RecordingSaveState::New);
    ASSERT_EQ(r.outcome, Outcome::Saved);
    // There was no old key to move rows from, so a new recording does not count as rekeyed.
    EXPECT_FALSE(r.rekeyed);
    EXPECT_EQ(r.savedKey.Label, QStringLiteral("DG"));
    EXPECT_EQ(r.savedKey.ID, QStringLiteral("150"));
    EXPECT_EQ(RecordingCount, 5);
    EXPECT_EQ(keyRows("DG", "150"), "1,0,0,0,0,0");
    // The time 000:00 and the amount 0000.00 are stored as 0, and the empty year box leaves
    // nothing behind the last comma.
    EXPECT_EQ(query("SELECT Title, TotalTime, Price, Year FROM Recordings WHERE ID = '150'"),
              QStringList{"New one,0,0,"});
}

TEST_F(RecordingHeaderSave, AnOverLongTitleFailsAndWritesNothing) {
    fill();
    const QStringList before = recordingTables();
    RecordingHeader boxes = editTexts("DG", "200");
    // The key changes too, so the failing title must also keep the child rows from moving to 201.
    boxes.ID = QStringLiteral("201");
    // One character more than the column holds, taken from the database itself so that the test
    // follows a change of the column's size.
    boxes.Title =
        QString(g_db.definedSize(QStringLiteral("Recordings"), QStringLiteral("Title")) + 1, u'x');
    const RecordingSaveResult r = save({"DG", "200"}, boxes);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_EQ(r.errorNumber, vdb::ErrFieldTooSmall);
    EXPECT_FALSE(r.description.isEmpty());
    EXPECT_EQ(recordingTables(), before);
}

TEST_F(RecordingHeaderSave, ARowThatVanishedFailsWithNoCurrentRecord) {
    fill();
    const QStringList before = recordingTables();
    RecordingHeader boxes = editTexts("DG", "200");
    boxes.ID = QStringLiteral("201");
    // No row is stored under DG 199. The boxes are valid and the new key 201 is free, so neither a
    // refusal nor a duplicate can answer first.
    const RecordingSaveResult r = save({"DG", "199"}, boxes);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_EQ(r.errorNumber, vdb::ErrNoCurrentRecord);
    EXPECT_EQ(recordingTables(), before);
}

// Every write of a save, failed in turn: the six tables, the count and the handle's pending
// edit must come out as they were, and the failure is answered as a failure (no error is
// passed over).
TEST_F(RecordingHeaderSave, AFailureAtAnyWriteLeavesAllSixTablesAsTheyWere) {
    struct Case {
        const char* what;
        RecordingSaveState state;
        RecordingKey stored;
        RecordingHeader boxes;
        // How many writes a complete save makes. A key change moves DG 200's 20 rows with 6
        // writes, one for each table, and a new recording needs 1.
        int writes;
    };
    fill();
    RecordingHeader rekey = editTexts("DG", "200");
    rekey.ID = QStringLiteral("250");
    rekey.Title = QStringLiteral("Renamed");
    const Case cases[] = {
        {"a key change", RecordingSaveState::Edit, {"DG", "200"}, rekey, 6},
        {"a new recording", RecordingSaveState::New, {}, newBoxes("DG", "150"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken for each case, because the case before it ended with a save that went through.
        const QStringList before = recordingTables();
        for (int n = 1; n <= c.writes; ++n) {
            SCOPED_TRACE(n);
            vdb::failNthWrite(n, vdb::ErrEngine);
            const RecordingSaveResult r = save(c.stored, c.boxes, c.state);
            // Disarmed at once, so that a fault not used up cannot strike a later write.
            vdb::clearInjectedFaults();
            EXPECT_EQ(r.outcome, Outcome::Failed);
            EXPECT_EQ(r.errorNumber, vdb::ErrEngine);
            EXPECT_EQ(recordingTables(), before);
            // Holds for the new recording too: its count may rise only once the row is committed.
            EXPECT_EQ(RecordingCount, 4);
            EXPECT_EQ(g_tblRecordings.editMode(), vdb::EditMode::None);
            EXPECT_FALSE(g_db.inTransaction());
        }
        // With the fault placed one write too late the save must succeed, which proves that the
        // number in writes is complete. A save that gains a write fails here until the number is
        // raised, so no write goes untested.
        vdb::failNthWrite(c.writes + 1, vdb::ErrEngine);
        EXPECT_EQ(save(c.stored, c.boxes, c.state).outcome, Outcome::Saved);
        vdb::clearInjectedFaults();
    }
    EXPECT_EQ(keyRows("DG", "250"), kFull200);
    // The 4 recordings of fill() and the new one; the key change added none.
    EXPECT_EQ(RecordingCount, 5);
}

} // namespace
