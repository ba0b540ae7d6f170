/*
 * Gives the recording window tests a filled database and the means to work the windows as a user
 * would. SetUp puts the rows into the tables and the matching names into the shared in-memory
 * lists, then the recordings with their child rows; TearDown removes the windows before the
 * catalogue beneath them. A test usually opens a Control Center, picks a label and then an ID,
 * types into its boxes, and reads the outline and the artist grid back as lists of strings. The
 * lists, the recording count and the table of open recordings are globals, so what a test leaves
 * in them can reach the next one.
 */
#pragma once
// The catalogue of the recording window tests: two labels with recordings that have every
// kind of child row (selections with movement times, artists with assignments, notes), one
// with its header only, and the helpers that open the windows and drive their boxes.

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <algorithm>

#include "artist_data_catalogue.h"
#include "core/ChildWindows.h"
#include "core/Conversions.h"
#include "recordings/RecordingWindows.h"
#include "recordings/frmTabRecSingle.h"
#include "recordings/frmTabRecordings.h"
#include "support/MainFrame.h"

namespace recording_windows_test {

// SetUp writes the same labels and IDs as plain literals in its rows, so a value changed here has
// to be changed there as well.
inline const QString kDG = QStringLiteral("DG");
inline const QString kPhilips = QStringLiteral("Philips");
inline const QString kFull = QStringLiteral("DG 100");     // every kind of child row
inline const QString kBare = QStringLiteral("DG 200");     // its header only
inline const QString kThird = QStringLiteral("DG 300");    // one artist, one note
inline const QString kPhilipsOne = QStringLiteral("PH 1"); // the other label's

// The Control Center with the members the tests set or read directly.
class TestCenter : public frmTabRecordings {
public:
    using frmTabRecordings::m_bSynopsisStale;
    using frmTabRecordings::m_iArtistRowState;
    using frmTabRecordings::m_iNoteState;
    using frmTabRecordings::m_iRecordingTabState;
};

// Base of the window tests. A derived fixture with a TearDown of its own has to unload its windows
// first and call this one last.
class RecordingWindows : public artist_data_test::ArtistDataCatalogue {
    using Row = vtest::Row;

protected:
    void SetUp() override {
        ArtistDataCatalogue::SetUp();
        // A fatal failure in the base leaves only the base's function, so it is asked for here;
        // otherwise the inserts would run on a catalogue that was not set up.
        if (HasFatalFailure())
            return;
        for (const char* m : {"CD", "LP"})
            insert("RecordingMedia", {{"Media", m}});
        FillRoleList();
        FillRatingList();
        RegisterRecordingWindows();
        // Each label goes into the table and into the list in memory. EMI has no recordings.
        for (const QString& l : {kDG, kPhilips, QStringLiteral("EMI")}) {
            insert("Labels", {{"LabelName", l}, {"RecordCo", "Co"}});
            AppendName(l, LabelNames);
        }
        insert("Composers", {{"ComposerName", "Bach"}, {"ShortName", "J.S. Bach"}});
        insert("Composers", {{"ComposerName", "Brahms"}, {"ShortName", ""}});
        insert("Works",
               {{"Composer", "Brahms"}, {"Title", "Symphony 4"}, {"Identifier", "Op. 98"}});
        insert("Works", {{"Composer", "Bach"}, {"Title", "Mass"}, {"Identifier", "BWV 232"}});
        // Sequences count from 1 and the array from 0, hence seq - 1 for the title.
        const char* titles[] = {"Allegro non troppo", "Andante moderato"};
        for (int seq = 1; seq <= 2; ++seq)
            insert("Movements", {{"Composer", "Brahms"},
                                 {"WorkTitle", "Symphony 4"},
                                 {"Sequence", seq},
                                 {"Level", 1},
                                 {"Designator", QString::number(seq)},
                                 {"Title1", titles[seq - 1]}});
        for (const char* a : {"Anna", "Boris", "Carl"})
            AppendName(QString::fromLatin1(a), ArtistNames);
        AppendName(QStringLiteral("Violin"), InstrumentNames);

        // The one header with most fields filled: 3725 seconds are 62:05, and 1250 cents are
        // 12.50.
        recording("DG", "DG 100",
                  {{"Title", "Brahms and Bach"},
                   {"Media", "CD"},
                   {"NumUnits", 2},
                   {"TotalTime", 3725},
                   {"SPARS", "DDD"},
                   {"Owned?", "w"},
                   {"Price", vdb::Currency::fromCents(1250)},
                   {"Year", 1990},
                   {"Reissue?", "N"},
                   {"RateSound", 4},
                   {"RatePerformance", 5}});
        // Inserted directly because this row also needs a location, a year and a venue. The second
        // selection below has none of them and no movement times either.
        insert("RecordingSelections", {{"Label", "DG"},
                                       {"ID", "DG 100"},
                                       {"WorkSequence", 1},
                                       {"Composer", "Brahms"},
                                       {"Title", "Symphony 4"},
                                       {"Time", 2400},
                                       {"Location", "Vienna"},
                                       {"YearRecorded", 1988},
                                       {"Venue", 1}});
        selection("DG", "DG 100", 2, "Bach", "Mass");
        // The movements last 60 and 120 seconds. With two composer rows and two works they bring
        // the outline of this recording to six rows.
        for (int m = 1; m <= 2; ++m)
            insert("RecordingMvtTimes", {{"Label", "DG"},
                                         {"ID", "DG 100"},
                                         {"WorkSequence", 1},
                                         {"RecMvtSeq", m},
                                         {"MvtSequence", m},
                                         {"Indent", 1},
                                         {"Time", 60 * m}});
        artist("DG", "DG 100", 0, "Anna", "Violin", "Solo");
        artist("DG", "DG 100", 1, "Boris", "Piano", "Ensemble member");
        // The arguments after the ID are the artist's sequence, from 0, and the selection's, from
        // 1: Anna plays on both selections, Boris on the first.
        assign("DG", "DG 100", 0, 1);
        assign("DG", "DG 100", 0, 2);
        assign("DG", "DG 100", 1, 1);
        // The notes go in against the order of their titles: a window opened on this recording
        // shows the Booklet text first.
        note("DG", "DG 100", "Liner", "Liner text");
        note("DG", "DG 100", "Booklet", "Booklet text");
        recording("DG", "DG 200", {{"Title", "Bare"}});
        recording("DG", "DG 300", {{"Title", "Third"}});
        artist("DG", "DG 300", 0, "Carl", "Cello", " ");
        note("DG", "DG 300", "Only", "Only text");
        recording("Philips", "PH 1", {{"Title", "Philips one"}});
        // The inserts above do not touch this count, so it is set by hand to the four recordings:
        // three of DG and one of Philips. A recording added to SetUp has to be counted here too.
        RecordingCount = 4;
    }

    void TearDown() override {
        // The forms go first, while the database and the lists they work on still exist.
        vtest::DeleteLooseForms();
        clearChildFactories();
        ArtistDataCatalogue::TearDown();
    }

    // The fields are taken by value because a price may be added to them and the key is put in
    // front; the caller's row stays as it was.
    void recording(const char* label, const char* id, Row fields) {
        // A price as the windows write it (0 for none): a Null price is a change to save.
        if (std::none_of(fields.begin(), fields.end(),
                         [](const auto& f) { return QLatin1String(f.first) == "Price"; }))
            fields.push_back({"Price", 0});
        fields.insert(fields.begin(), {{"Label", label}, {"ID", id}});
        insert("Recordings", fields);
    }
    void note(const char* label, const char* id, const char* title, const char* text) {
        insert("RecordingNotes", {{"Label", label}, {"ID", id}, {"Title", title}, {"Notes", text}});
    }

    // The caller does not delete the form; the forms still there at the end are dealt with in
    // TearDown.
    TestCenter* openCenter() {
        auto* f = new TestCenter;
        f->show();
        f->load();
        // Focus events, and so the boxes' checks on leaving, come to the active window only.
        f->activateWindow();
        // A window that does not become active is recorded as a failure, but the test goes on and
        // still gets the form.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return f;
    }
    // Picks the label from the list, as a click in the drop-down does.
    static void pickLabel(frmTabRecordings* f, const QString& label) {
        f->cmbLabels->setListIndex(f->cmbLabels->findText(label));
    }
    static void pickID(frmTabRecordings* f, const QString& id) {
        f->cmbIDs->setListIndex(f->cmbIDs->findText(id));
    }
    // A Control Center showing the recording.
    TestCenter* centerShowing(const QString& label, const QString& id) {
        // The label is picked before the ID, since a recording is identified by both. The check on
        // storedID shows that the recording was really loaded and not just chosen in the list.
        TestCenter* f = openCenter();
        pickLabel(f, label);
        pickID(f, id);
        EXPECT_EQ(f->storedID(), id);
        return f;
    }
    // Sends real key events, so the box's own key rules apply, which setText would not show. The
    // text goes in at the cursor and does not replace what is there.
    static void typeInto(QWidget* box, const QString& text) {
        box->setFocus();
        QTest::keyClicks(box, text);
    }
    // Types over the whole text of a combo box, as a user who selected it all.
    static void typeOver(ui::ComboBox* box, const QString& text) {
        box->setFocus();
        box->setSelStart(0);
        box->setSelLength(int(box->text().size()));
        QTest::keyClicks(box, text);
    }
    // One string per row, the indent before the text, as in 1:Brahms.
    static QStringList outlineTexts(RecordingWindow* w) {
        QStringList out;
        ui::OutlineModel& m = w->worksOutline();
        for (int i = 0; i < m.count(); ++i)
            out << QString::number(m.indent(i)) + u':' + m.text(i);
        return out;
    }
    // One string per artist row, its four columns joined by commas; a grid without rows gives an
    // empty list.
    static QStringList gridRows(RecordingWindow* w) {
        QStringList out;
        for (int r = 0; r < w->grdArtists->rows(); ++r)
            out << w->grdArtists->cellText(r, 0) + u',' + w->grdArtists->cellText(r, 1) + u',' +
                       w->grdArtists->cellText(r, 2) + u',' + w->grdArtists->cellText(r, 3);
        return out;
    }
    // Counts the entries in use. An entry with an empty label is free, and free ones may lie
    // between used ones, so the whole range from 1 is gone through.
    static int openEntries() {
        int n = 0;
        for (int i = 1; i <= g_iRecordingSlots; ++i)
            if (!OpenRecordingTable[size_t(i)].Label.isEmpty())
                ++n;
        return n;
    }
};

} // namespace recording_windows_test
