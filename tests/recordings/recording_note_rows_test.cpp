// The note rows of a recording: add, retitle in place, a case correction saved, duplicates
// refused whatever their letter case, delete, and the test of whether a shown note changed.
#include <gtest/gtest.h>

#include "recording_data_catalogue.h"
#include "recordings/RecordingNoteRows.h"

namespace {

using recording_test::RecordingCatalogue;

// Starts each test with one note on DG 200 and one on DG 201. The second belongs to another
// recording and must come through every add, retitle and delete unchanged.
class RecordingNoteRowsTest : public RecordingCatalogue {
protected:
    void SetUp() override {
        RecordingCatalogue::SetUp();
        // A fatal failure in the base SetUp() only returns from that function, so without this
        // test the inserts would run on a catalogue that was not set up.
        if (HasFatalFailure())
            return;
        recording("DG", "200");
        note("DG", "200", QStringLiteral("Liner"), QStringLiteral("From the booklet"));
        note("DG", "201", QStringLiteral("Review"), QStringLiteral("Another recording's"));
    }
    QStringList notes() { return dump(QStringLiteral("RecordingNotes")); }
};

TEST_F(RecordingNoteRowsTest, AddRetitleAndDelete) {
    // DG 201 already has a note called Review, so a title has to be unique only within its own
    // recording. A line feed is allowed in the text, though not in a title.
    EXPECT_EQ(AddRecordingNote({"DG", "200"}, QStringLiteral("Review"),
                               QStringLiteral("Fine sound\nline two")),
              NoteRowWrite::Saved);
    EXPECT_EQ(notes(),
              (QStringList{"DG|200|Liner|From the booklet", "DG|200|Review|Fine sound\nline two",
                           "DG|201|Review|Another recording's"}));

    EXPECT_EQ(RewriteRecordingNote({"DG", "200"}, QStringLiteral("Liner"),
                                   QStringLiteral("Booklet"), QStringLiteral("From the booklet")),
              NoteRowWrite::Saved);
    QString text;
    // Label and title are both found in another letter case. The text comes back through the
    // pointer, which may be left out when only the existence matters.
    EXPECT_TRUE(FindRecordingNote({"dg", "200"}, QStringLiteral("booklet"), &text));
    EXPECT_EQ(text, QStringLiteral("From the booklet"));
    EXPECT_FALSE(FindRecordingNote({"DG", "200"}, QStringLiteral("Liner")));

    EXPECT_TRUE(DeleteRecordingNoteRow({"DG", "200"}, QStringLiteral("REVIEW")));
    // The first delete took the row, so the second finds none and answers false.
    EXPECT_FALSE(DeleteRecordingNoteRow({"DG", "200"}, QStringLiteral("Review")));
    EXPECT_EQ(notes(), (QStringList{"DG|200|Booklet|From the booklet",
                                    "DG|201|Review|Another recording's"}));
}

// A case correction of a title or a text is a change and is stored; only the test of a
// duplicate title ignores letter case.
TEST_F(RecordingNoteRowsTest, ACaseCorrectionIsSavedAndADuplicateInAnotherCaseRefused) {
    // Liner and LINER are the same title to the duplicate test, so the row being rewritten must
    // not be counted as its own duplicate.
    EXPECT_EQ(RewriteRecordingNote({"DG", "200"}, QStringLiteral("Liner"), QStringLiteral("LINER"),
                                   QStringLiteral("from the Booklet")),
              NoteRowWrite::Saved);
    EXPECT_EQ(notes().first(), QStringLiteral("DG|200|LINER|from the Booklet"));

    const QStringList before = notes();
    EXPECT_EQ(AddRecordingNote({"DG", "200"}, QStringLiteral("liner"), QStringLiteral("x")),
              NoteRowWrite::Duplicate);
    EXPECT_EQ(AddRecordingNote({"DG", "200"}, QStringLiteral("Ok"), QStringLiteral("x")),
              NoteRowWrite::Saved);
    // Liner now stands as LINER in another row, so this retitle is a real duplicate.
    EXPECT_EQ(RewriteRecordingNote({"DG", "200"}, QStringLiteral("Ok"), QStringLiteral("Liner"),
                                   QStringLiteral("y")),
              NoteRowWrite::Duplicate);
    // The refused rewrite must not leave the shared handle with an edit pending, which could
    // disturb the next user of it.
    EXPECT_EQ(g_tblRecordingNotes.editMode(), vdb::EditMode::None);
    // Removes the helper note so that the snapshot taken before it applies again.
    EXPECT_TRUE(DeleteRecordingNoteRow({"DG", "200"}, QStringLiteral("Ok")));
    EXPECT_EQ(notes(), before);
}

TEST_F(RecordingNoteRowsTest, AMissingNoteOrAPastedBadTitleWritesNothing) {
    const QStringList before = notes();
    // Rewriting a note that is not there is answered NotFound and does not add it.
    EXPECT_EQ(RewriteRecordingNote({"DG", "200"}, QStringLiteral("Gone"), QStringLiteral("New"),
                                   QStringLiteral("x")),
              NoteRowWrite::NotFound);
    for (const char* title : {"A|B", "A\\B", "\"Q\"", "Tab\there", "Line\nbreak"}) {
        EXPECT_EQ(AddRecordingNote({"DG", "200"}, QString::fromLatin1(title), QStringLiteral("x")),
                  NoteRowWrite::InvalidTitle)
            << title;
        // Liner does exist, so the answer can come only from the bad new title and not from a
        // missing note.
        EXPECT_EQ(RewriteRecordingNote({"DG", "200"}, QStringLiteral("Liner"),
                                       QString::fromLatin1(title), QStringLiteral("x")),
                  NoteRowWrite::InvalidTitle)
            << title;
    }
    EXPECT_EQ(notes(), before);
}

TEST_F(RecordingNoteRowsTest, AShownNoteDiffersFromTheSavedOneInAnyCharacter) {
    struct Case {
        const char* title;
        const char* text;
        bool changed;
    };
    // The comparison is exact: letter case, a blank behind the title and a line feed at the end of
    // the text each count, and so do emptied boxes.
    const Case cases[] = {
        {"Liner", "From the booklet", false},  {"LINER", "From the booklet", true},
        {"Liner", "from the booklet", true},   {"Liner ", "From the booklet", true},
        {"Liner", "From the booklet\n", true}, {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordingNoteChanged(QStringLiteral("Liner"), QStringLiteral("From the booklet"),
                                       QString::fromLatin1(c.title), QString::fromLatin1(c.text)),
                  c.changed)
            << c.title << "/" << c.text;
}

} // namespace
