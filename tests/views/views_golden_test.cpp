// Every view of the small catalogue against the outline, counts and recording map worked out
// by hand from the catalogue's rows.

#include "views/ViewPairs.h"
#include "views_catalogue.h"

namespace views_test {

namespace {

// One expected view. The first three fields are the request passed to build(), the last three are
// what the outline, the counts text and the recording map must then hold. A wrong level, order,
// space or range fails the test, since all of it is compared as exact text.
struct Golden {
    // Spell it as AllViewPairs() does. build() ignores case, but CoverEveryPair compares with case
    // and would report the pair as untried.
    const char* category;
    // The one value of the category that the view is built for: Anna for Artist, DG for Label. It
    // is not repeated as a row, so the outline starts with the first level of the path.
    const char* item;
    // Names the levels below the item, outermost first: with Composer-Work-Recording a composer is
    // at level 1, a work at 2 and a recording at 3. The number of names is not always the depth,
    // since Work-Movements reaches level 4 through nested movements. The same path can occur under
    // several categories, so only category and path together pick a view.
    const char* path;
    // Rows from top to bottom, each as level, colon, text. A backslash between spaces joins the
    // two parts of a text, as in a label and number followed by a title, and is left out together
    // with the second part when there is none: DG 200 stands alone. Spaces count, so the movement
    // Christe keeps the one before its name.
    QStringList rows;
    // The whole counts line, with singular nouns for 1. The numbers follow the rows shown, not
    // distinct things: Bach's Recording-Work-Artist view has 3 + 3 + 1 = 7 Artists although Anna
    // is in three of the recordings. The Year views begin with a space, which belongs to the
    // expected text.
    const char* counts;
    // Each entry is label, number, title and the first and last row, with rows counted from 0. An
    // empty title leaves two spaces, as in "DG 200  4-4". For Anna's first view the rows are 0
    // Bach, 1 Cantata, 2 DG 100, 3 Mass, 4 DG 200, which gives 2-2 and 4-4. The list is empty for
    // views without recording rows.
    QStringList map;
};

// Don't derive one entry from another, as views differ in details. In Bach's Work-Recording view
// DG 100 is one range, 1-3, running over the Mass row at 2; in DG's Composer-Work-Recording view
// it is two, 2-2 and 4-4. Key-Work leaves its (Not specified) group out of "3 Keys", while
// Genre-Work counts (No genre specified) in "3 Genres". Suite 1 comes before Partita 2 under
// Key-Work and after it under YearStart-Work. Lost Work is listed under Philips 050 but is not
// among Bach's 5 Works.
const Golden kGolden[] = {
    {"Artist",
     "Anna",
     "Composer-Work-Recording",
     {"1:Bach", "2:Cantata BWV 140", "3:DG 100 \\ Bach Cantatas", "2:Mass in B minor \\ BWV 232",
      "3:DG 200", "2:Partita 2", "3:Philips 050 \\ Partita", "1:Mozart", "2:Requiem \\ K. 626",
      "3:DG 200"},
     "2 Composers, 4 Works, 4 Recording Selections",
     {"DG 100 Bach Cantatas 2-2", "DG 200  4-4", "Philips 050 Partita 6-6", "DG 200  9-9"}},
    {"Artist",
     "Cantus",
     "Composer-Work-Recording",
     {"1:Bach", "2:Mass in B minor \\ BWV 232", "3:DG 200"},
     "1 Composer, 1 Work, 1 Recording Selection",
     {"DG 200  2-2"}},
    {"Artist",
     "Anna",
     "Recording-Composer-Work",
     {"1:DG 100 \\ Bach Cantatas", "2:Bach", "3:Cantata BWV 140", "1:DG 200", "2:Bach",
      "3:Mass in B minor \\ BWV 232", "2:Mozart", "3:Requiem \\ K. 626", "1:Philips 050 \\ Partita",
      "2:Bach", "3:Partita 2"},
     "3 Recordings, 4 Recording Selections",
     {"DG 100 Bach Cantatas 0-0", "DG 200  3-3", "Philips 050 Partita 8-8"}},
    {"Artist",
     "Cantus",
     "Recording-Composer-Work",
     {"1:DG 200", "2:Bach", "3:Mass in B minor \\ BWV 232"},
     "1 Recording, 1 Recording Selection",
     {"DG 200  0-0"}},
    {"Artist",
     "Anna",
     "Label-Recording-Composer-Work",
     {"1:DG", "2:100 \\ Bach Cantatas", "3:Bach", "4:Cantata BWV 140", "2:200", "3:Bach",
      "4:Mass in B minor \\ BWV 232", "3:Mozart", "4:Requiem \\ K. 626", "1:Philips",
      "2:050 \\ Partita", "3:Bach", "4:Partita 2"},
     "3 Recordings, 4 Recording Selections",
     {"DG 100 Bach Cantatas 1-1", "DG 200  4-4", "Philips 050 Partita 10-10"}},
    {"Artist",
     "Cantus",
     "Label-Recording-Composer-Work",
     {"1:DG", "2:200", "3:Bach", "4:Mass in B minor \\ BWV 232"},
     "1 Recording, 1 Recording Selection",
     {"DG 200  1-1"}},
    {"Composer",
     "Bach",
     "Work",
     {"1:Cantata BWV 140", "1:Mass in B minor \\ BWV 232", "1:Partita 2", "1:Suite 1",
      "1:Toccata \\ BWV 565"},
     "5 Works",
     {}},
    {"Composer", "Mozart", "Work", {"1:Requiem \\ K. 626", "1:Sonata"}, "2 Works", {}},
    {"Composer",
     "Bach",
     "Work-Movements",
     {"1:Cantata BWV 140", "1:Mass in B minor \\ BWV 232", "2:I Kyrie",
      "3:a Kyrie eleison \\ Chorus", "4: Christe", "2:II Gloria", "1:Partita 2", "1:Suite 1",
      "1:Toccata \\ BWV 565"},
     "5 Works, 4 Movements",
     {}},
    {"Composer",
     "Mozart",
     "Work-Movements",
     {"1:Requiem \\ K. 626", "1:Sonata"},
     "2 Works, 0 Movements",
     {}},
    {"Composer",
     "Bach",
     "Work-Recording",
     {"1:Cantata BWV 140", "2:DG 100 \\ Bach Cantatas", "1:Mass in B minor \\ BWV 232",
      "2:DG 100 \\ Bach Cantatas", "2:DG 200", "1:Partita 2", "2:DG 200",
      "2:Philips 050 \\ Partita", "1:Suite 1", "1:Toccata \\ BWV 565", "2:Philips 300 \\ Requiem"},
     "5 Works, 6 Recording Selections",
     {"DG 100 Bach Cantatas 1-3", "DG 200  4-6", "Philips 050 Partita 7-7",
      "Philips 300 Requiem 10-10"}},
    {"Composer",
     "Mozart",
     "Work-Recording",
     {"1:Requiem \\ K. 626", "2:DG 200", "2:Philips 300 \\ Requiem", "1:Sonata"},
     "2 Works, 2 Recording Selections",
     {"DG 200  1-1", "Philips 300 Requiem 2-2"}},
    {"Composer",
     "Bach",
     "Work-Recording-Artist",
     {"1:Cantata BWV 140", "2:DG 100 \\ Bach Cantatas", "3:Anna \\ Violin", "3:Anna \\ Viola",
      "1:Mass in B minor \\ BWV 232", "2:DG 100 \\ Bach Cantatas", "3:Berlin Phil \\ Orchestra",
      "2:DG 200", "3:Cantus \\ Chamber Chorus", "3:Anna \\ Violin", "1:Partita 2", "2:DG 200",
      "2:Philips 050 \\ Partita", "3:Anna \\ Violin", "1:Suite 1", "1:Toccata \\ BWV 565",
      "2:Philips 300 \\ Requiem"},
     "5 Works, 6 Recording Selections",
     {"DG 100 Bach Cantatas 1-6", "DG 200  7-11", "Philips 050 Partita 12-13",
      "Philips 300 Requiem 16-16"}},
    {"Composer",
     "Mozart",
     "Work-Recording-Artist",
     {"1:Requiem \\ K. 626", "2:DG 200", "3:Duo \\ ensemble", "3:Anna \\ Violin",
      "2:Philips 300 \\ Requiem", "1:Sonata"},
     "2 Works, 2 Recording Selections",
     {"DG 200  1-3", "Philips 300 Requiem 4-4"}},
    {"Composer",
     "Bach",
     "ID",
     {"1:(No ID) \\ Partita 2", "1:(No ID) \\ Suite 1", "1:bwv 140 \\ Cantata BWV 140",
      "1:BWV 232 \\ Mass in B minor", "1:BWV 565 \\ Toccata"},
     "5 Works",
     {}},
    {"Composer", "Mozart", "ID", {"1:(No ID) \\ Sonata", "1:K. 626 \\ Requiem"}, "2 Works", {}},
    {"Composer",
     "Bach",
     "Key-Work",
     {"1:(Not specified)", "2:Suite 1", "2:Partita 2", "1:B minor", "2:Mass in B minor \\ BWV 232",
      "1:E-flat major", "2:Cantata BWV 140", "1:X", "2:Toccata \\ BWV 565"},
     "3 Keys, 5 Works",
     {}},
    {"Composer",
     "Mozart",
     "Key-Work",
     {"1:(Not specified)", "2:Sonata", "1:D minor", "2:Requiem \\ K. 626"},
     "1 Key, 2 Works",
     {}},
    {"Composer",
     "Bach",
     "Genre-Work",
     {"1:(No genre specified)", "2:Suite 1", "2:Partita 2", "1:Cantata", "2:Cantata BWV 140",
      "1:Mass", "2:Mass in B minor \\ BWV 232", "2:Toccata \\ BWV 565"},
     "3 Genres, 5 Works",
     {}},
    {"Composer",
     "Mozart",
     "Genre-Work",
     {"1:Mass", "2:Requiem \\ K. 626", "1:Sonata", "2:Sonata"},
     "2 Genres, 2 Works",
     {}},
    {"Composer",
     "Bach",
     "Genre-Work-Recording",
     {"1:(No genre specified)", "2:Suite 1", "2:Partita 2", "3:DG 200", "3:Philips 050 \\ Partita",
      "1:Cantata", "2:Cantata BWV 140", "3:DG 100 \\ Bach Cantatas", "1:Mass",
      "2:Mass in B minor \\ BWV 232", "3:DG 100 \\ Bach Cantatas", "3:DG 200",
      "2:Toccata \\ BWV 565", "3:Philips 300 \\ Requiem"},
     "3 Genres, 5 Works, 6 Recording Selections",
     {"DG 200  3-3", "Philips 050 Partita 4-4", "DG 100 Bach Cantatas 7-10", "DG 200  11-11",
      "Philips 300 Requiem 13-13"}},
    {"Composer",
     "Mozart",
     "Genre-Work-Recording",
     {"1:Mass", "2:Requiem \\ K. 626", "3:DG 200", "3:Philips 300 \\ Requiem", "1:Sonata",
      "2:Sonata"},
     "2 Genres, 2 Works, 2 Recording Selections",
     {"DG 200  2-2", "Philips 300 Requiem 3-3"}},
    {"Composer",
     "Bach",
     "Genre-Work-Recording-Artist",
     {"1:(No genre specified)",
      "2:Suite 1",
      "2:Partita 2",
      "3:DG 200",
      "3:Philips 050 \\ Partita",
      "4:Anna \\ Violin",
      "1:Cantata",
      "2:Cantata BWV 140",
      "3:DG 100 \\ Bach Cantatas",
      "4:Anna \\ Violin",
      "4:Anna \\ Viola",
      "1:Mass",
      "2:Mass in B minor \\ BWV 232",
      "3:DG 100 \\ Bach Cantatas",
      "4:Berlin Phil \\ Orchestra",
      "3:DG 200",
      "4:Cantus \\ Chamber Chorus",
      "4:Anna \\ Violin",
      "2:Toccata \\ BWV 565",
      "3:Philips 300 \\ Requiem"},
     "3 Genres, 5 Works, 6 Recording Selections",
     {"DG 200  3-3", "Philips 050 Partita 4-5", "DG 100 Bach Cantatas 8-14", "DG 200  15-17",
      "Philips 300 Requiem 19-19"}},
    {"Composer",
     "Mozart",
     "Genre-Work-Recording-Artist",
     {"1:Mass", "2:Requiem \\ K. 626", "3:DG 200", "4:Duo \\ ensemble", "4:Anna \\ Violin",
      "3:Philips 300 \\ Requiem", "1:Sonata", "2:Sonata"},
     "2 Genres, 2 Works, 2 Recording Selections",
     {"DG 200  2-4", "Philips 300 Requiem 5-5"}},
    {"Composer",
     "Bach",
     "YearStart-Work",
     {"1:(Not specified)", "2:Partita 2", "2:Suite 1", "1:1704", "2:Toccata \\ BWV 565", "1:1731",
      "2:Cantata BWV 140", "1:1733", "2:Mass in B minor \\ BWV 232"},
     " 5 Works",
     {}},
    {"Composer",
     "Mozart",
     "YearStart-Work",
     {"1:1778", "2:Sonata", "1:1791", "2:Requiem \\ K. 626"},
     " 2 Works",
     {}},
    {"Composer",
     "Bach",
     "YearEnd-Work",
     {"1:(Not specified)", "2:Partita 2", "2:Suite 1", "2:Toccata \\ BWV 565", "1:1731",
      "2:Cantata BWV 140", "1:1749", "2:Mass in B minor \\ BWV 232"},
     " 5 Works",
     {}},
    {"Composer",
     "Mozart",
     "YearEnd-Work",
     {"1:(Not specified)", "2:Sonata", "1:1791", "2:Requiem \\ K. 626"},
     " 2 Works",
     {}},
    {"Composer",
     "Bach",
     "YearPublished-Work",
     {"1:(Not specified)", "2:Cantata BWV 140", "2:Suite 1", "2:Toccata \\ BWV 565", "1:1731",
      "2:Partita 2", "1:1845", "2:Mass in B minor \\ BWV 232"},
     " 5 Works",
     {}},
    {"Composer",
     "Mozart",
     "YearPublished-Work",
     {"1:(Not specified)", "2:Sonata", "1:1800", "2:Requiem \\ K. 626"},
     " 2 Works",
     {}},
    {"Composer",
     "Bach",
     "Recording-Work-Artist",
     {"1:DG 100 \\ Bach Cantatas", "2:Cantata BWV 140", "2:Cantata BWV 140",
      "2:Mass in B minor \\ BWV 232", "3:Anna \\ Violin", "3:Anna \\ Viola",
      "3:Berlin Phil \\ Orchestra", "1:DG 200", "2:Mass in B minor \\ BWV 232", "2:Partita 2",
      "3:Cantus \\ Chamber Chorus", "3:Duo \\ ensemble", "3:Anna \\ Violin",
      "1:Philips 050 \\ Partita", "2:Partita 2", "2:Lost Work", "3:Anna \\ Violin",
      "1:Philips 300 \\ Requiem", "2:Toccata \\ BWV 565"},
     "4 Recordings, 8 Recording Selections, 7 Artists",
     {"DG 100 Bach Cantatas 0-6", "DG 200  7-12", "Philips 050 Partita 13-16",
      "Philips 300 Requiem 17-18"}},
    {"Composer",
     "Mozart",
     "Recording-Work-Artist",
     {"1:DG 200", "2:Requiem \\ K. 626", "3:Cantus \\ Chamber Chorus", "3:Duo \\ ensemble",
      "3:Anna \\ Violin", "1:Philips 300 \\ Requiem", "2:Requiem \\ K. 626"},
     "2 Recordings, 2 Recording Selections, 3 Artists",
     {"DG 200  0-4", "Philips 300 Requiem 5-6"}},
    {"Genre",
     "Mass",
     "Composer-Work",
     {"1:Bach", "2:Mass in B minor \\ BWV 232", "2:Toccata \\ BWV 565", "1:Mozart",
      "2:Requiem \\ K. 626"},
     "2 Composers, 3 Works",
     {}},
    {"Genre",
     "Cantata",
     "Composer-Work",
     {"1:Bach", "2:Cantata BWV 140"},
     "1 Composer, 1 Work",
     {}},
    {"Genre",
     "Mass",
     "Composer-Work-Recording",
     {"1:Bach", "2:Mass in B minor \\ BWV 232", "3:DG 100 \\ Bach Cantatas", "3:DG 200",
      "2:Toccata \\ BWV 565", "3:Philips 300 \\ Requiem", "1:Mozart", "2:Requiem \\ K. 626",
      "3:DG 200", "3:Philips 300 \\ Requiem"},
     "2 Composers, 3 Works, 5 Recordings",
     {"DG 100 Bach Cantatas 2-2", "DG 200  3-3", "Philips 300 Requiem 5-5", "DG 200  8-8",
      "Philips 300 Requiem 9-9"}},
    {"Genre",
     "Cantata",
     "Composer-Work-Recording",
     {"1:Bach", "2:Cantata BWV 140", "3:DG 100 \\ Bach Cantatas"},
     "1 Composer, 1 Work, 1 Recording",
     {"DG 100 Bach Cantatas 2-2"}},
    {"Genre",
     "Mass",
     "Composer-Work-Recording-Artist",
     {"1:Bach", "2:Mass in B minor \\ BWV 232", "3:DG 100 \\ Bach Cantatas",
      "4:Berlin Phil \\ Orchestra", "3:DG 200", "4:Cantus \\ Chamber Chorus", "4:Anna \\ Violin",
      "2:Toccata \\ BWV 565", "3:Philips 300 \\ Requiem", "1:Mozart", "2:Requiem \\ K. 626",
      "3:DG 200", "4:Duo \\ ensemble", "4:Anna \\ Violin", "3:Philips 300 \\ Requiem"},
     "2 Composers, 3 Works, 5 Recordings",
     {"DG 100 Bach Cantatas 2-3", "DG 200  4-6", "Philips 300 Requiem 8-8", "DG 200  11-13",
      "Philips 300 Requiem 14-14"}},
    {"Genre",
     "Cantata",
     "Composer-Work-Recording-Artist",
     {"1:Bach", "2:Cantata BWV 140", "3:DG 100 \\ Bach Cantatas", "4:Anna \\ Violin",
      "4:Anna \\ Viola"},
     "1 Composer, 1 Work, 1 Recording",
     {"DG 100 Bach Cantatas 2-4"}},
    {"Instrument",
     "Violin",
     "Artist-Recording",
     {"1:Anna", "2:DG 100 \\ Bach Cantatas", "2:DG 200", "2:Philips 050 \\ Partita"},
     "1 Artist, 3 Recordings",
     {"DG 100 Bach Cantatas 1-1", "DG 200  2-2", "Philips 050 Partita 3-3"}},
    {"Instrument",
     "Violin",
     "Artist-Recording-Composer-Work",
     {"1:Anna", "2:DG 100 \\ Bach Cantatas", "3:Bach", "4:Cantata BWV 140", "2:DG 200", "3:Bach",
      "4:Mass in B minor \\ BWV 232", "3:Mozart", "4:Requiem \\ K. 626", "2:Philips 050 \\ Partita",
      "3:Bach", "4:Partita 2"},
     "1 Artist, 3 Recordings, 4 Recording Selections",
     {"DG 100 Bach Cantatas 1-1", "DG 200  4-4", "Philips 050 Partita 9-9"}},
    {"Instrument",
     "Violin",
     "Composer-Work",
     {"1:Bach", "2:Cantata BWV 140", "2:Cantata BWV 140", "2:Lost Work", "1:Mozart",
      "2:Requiem \\ K. 626"},
     "2 Composers, 4 Works",
     {}},
    {"Label",
     "DG",
     "Composer-Work-Recording",
     {"1:Bach", "2:Cantata BWV 140", "3:DG 100 \\ Bach Cantatas", "2:Mass in B minor \\ BWV 232",
      "3:DG 100 \\ Bach Cantatas", "3:DG 200", "2:Partita 2", "3:DG 200", "1:Mozart",
      "2:Requiem \\ K. 626", "3:DG 200"},
     "2 Composers, 4 Works, 5 Recording Selections",
     {"DG 100 Bach Cantatas 2-2", "DG 100 Bach Cantatas 4-4", "DG 200  5-5", "DG 200  7-7",
      "DG 200  10-10"}},
    {"Label",
     "Philips",
     "Composer-Work-Recording",
     {"1:Bach", "2:Lost Work", "3:Philips 050 \\ Partita", "2:Partita 2",
      "3:Philips 050 \\ Partita", "2:Toccata \\ BWV 565", "3:Philips 300 \\ Requiem", "1:Mozart",
      "2:Requiem \\ K. 626", "3:Philips 300 \\ Requiem"},
     "2 Composers, 4 Works, 4 Recording Selections",
     {"Philips 050 Partita 2-2", "Philips 050 Partita 4-4", "Philips 300 Requiem 6-6",
      "Philips 300 Requiem 9-9"}},
    {"Label",
     "DG",
     "Composer-Work-Recording-Artist",
     {"1:Bach", "2:Cantata BWV 140", "3:DG 100 \\ Bach Cantatas", "4:Anna",
      "2:Mass in B minor \\ BWV 232", "3:DG 100 \\ Bach Cantatas", "4:Berlin Phil", "3:DG 200",
      "4:Cantus", "4:Anna", "2:Partita 2", "3:DG 200", "1:Mozart", "2:Requiem \\ K. 626",
      "3:DG 200", "4:Duo", "4:Anna"},
     "2 Composers, 4 Works, 5 Recording Selections",
     {"DG 100 Bach Cantatas 2-2", "DG 100 Bach Cantatas 5-5", "DG 200  7-7", "DG 200  11-11",
      "DG 200  14-14"}},
    {"Label",
     "Philips",
     "Composer-Work-Recording-Artist",
     {"1:Bach", "2:Lost Work", "3:Philips 050 \\ Partita", "2:Partita 2",
      "3:Philips 050 \\ Partita", "4:Anna", "2:Toccata \\ BWV 565", "3:Philips 300 \\ Requiem",
      "1:Mozart", "2:Requiem \\ K. 626", "3:Philips 300 \\ Requiem"},
     "2 Composers, 4 Works, 4 Recording Selections",
     {"Philips 050 Partita 2-2", "Philips 050 Partita 4-4", "Philips 300 Requiem 7-7",
      "Philips 300 Requiem 10-10"}},
    {"Label",
     "DG",
     "Recording-Artist",
     {"1:100 \\ Bach Cantatas", "2:Anna \\ Violin", "2:Anna \\ Viola", "2:Berlin Phil", "1:200",
      "2:Cantus", "2:Duo", "2:Anna \\ Violin"},
     "2 Recordings",
     {"DG 100 Bach Cantatas 0-0", "DG 200  4-4"}},
    {"Label",
     "Philips",
     "Recording-Artist",
     {"1:050 \\ Partita", "2:Anna \\ Violin", "1:300 \\ Requiem"},
     "2 Recordings",
     {"Philips 050 Partita 0-0", "Philips 300 Requiem 2-2"}},
    {"Label",
     "DG",
     "Recording-Artist-Composer-Work",
     {"1:100 \\ Bach Cantatas", "2:Anna \\ Violin", "2:Anna \\ Viola", "2:Berlin Phil", "3:Bach",
      "4:Cantata BWV 140", "4:Mass in B minor \\ BWV 232", "1:200", "2:Cantus", "2:Duo",
      "2:Anna \\ Violin", "3:Bach", "4:Mass in B minor \\ BWV 232", "3:Mozart",
      "4:Requiem \\ K. 626", "3:Bach", "4:Partita 2"},
     "2 Recordings, 5 Recording Selections",
     {"DG 100 Bach Cantatas 0-0", "DG 200  7-7"}},
    {"Label",
     "Philips",
     "Recording-Artist-Composer-Work",
     {"1:050 \\ Partita", "2:Anna \\ Violin", "3:Bach", "4:Partita 2", "4:Lost Work",
      "1:300 \\ Requiem"},
     "2 Recordings, 2 Recording Selections",
     {"Philips 050 Partita 0-0", "Philips 300 Requiem 5-5"}},
};

// Adds nothing to the base and only gives these tests a suite name of their own. GoogleTest makes
// a new fixture object for each TEST_F, but the loops inside a test build one view after another
// into the same outline.
class ViewsGolden : public ViewsCatalogue {};

// Because the views follow each other without a reset in between, this also checks that a build
// replaces what the last one left. Cantus by label ends with one map entry, for example, and
// Bach's Work view right after it must have an empty map.
TEST_F(ViewsGolden, EveryViewGivesItsRowsCountsAndMap) {
    // The checks in the loop are EXPECT and not ASSERT, so one wrong view doesn't hide the results
    // of those after it.
    for (const Golden& g : kGolden) {
        // Put in front of any failure in this round, for example Artist\Composer-Work-Recording of
        // Anna. Without it a failure would show only the differing lists and not which entry they
        // belong to.
        SCOPED_TRACE(QStringLiteral("%1\\%2 of %3").arg(g.category, g.path, g.item).toStdString());
        const views::ViewBuildResult r = build(g.category, g.item, g.path);
        // Complete means the view fitted the outline in one part. A Partial outcome would leave
        // the counts empty and the rows short, so the checks below would fail as well. The error
        // number is printed only on failure.
        EXPECT_EQ(r.outcome, views::ViewBuildOutcome::Complete) << r.errorNumber;
        // List equality covers length, order and repeats. DG 100 with Cantata BWV 140 twice under
        // it must show both rows, and Bach must head a second group where the recording returns to
        // him after Mozart.
        EXPECT_EQ(lines(outline), g.rows);
        EXPECT_EQ(engine.countsText(), QString::fromUtf8(g.counts));
        // Compared in order as well. A recording that comes back later in the view has a second
        // entry, such as DG 200 at 4-4 and again at 9-9 for Anna.
        EXPECT_EQ(entries(engine.recordingRowMap()), g.map);
    }
}

// Each of the twenty-six pairs is among the golden views, so none goes untried.
TEST_F(ViewsGolden, CoverEveryPair) {
    // Runs from the engine's list to the golden table, so a pair added to the list without an
    // entry here fails. The other direction needs no check: an entry with a pair the engine
    // doesn't know would build no rows, and every golden entry expects some.
    for (const views::ViewPair& p : views::AllViewPairs()) {
        bool found = false;
        // One entry is enough for a pair. Most have two, with different items, and the Instrument
        // pairs have one.
        for (const Golden& g : kGolden)
            found = found ||
                    (p.category == QLatin1String(g.category) && p.path == QLatin1String(g.path));
        // The message names the pair that still needs a golden entry.
        EXPECT_TRUE(found) << p.category.toStdString() << "\\" << p.path.toStdString();
    }
    // The loop alone would pass on an empty or shortened list. The fixed size catches a pair that
    // was dropped; change it together with the list and the golden table.
    EXPECT_EQ(views::AllViewPairs().size(), 26);
}

// Category, path and item are matched without regard to case.
TEST_F(ViewsGolden, NamesMatchWithoutRegardToCase) {
    // All three names differ in case from the golden entry for Mozart's Genre-Work view, so each
    // of the three comparisons is put to the test by this one call.
    build(QStringLiteral("COMPOSER"), QStringLiteral("mozart"), QStringLiteral("genre-WORK"));
    // The same rows as in that golden entry. A lookup that missed the item would give no rows, and
    // one that missed the pair would give no levels either.
    EXPECT_EQ(lines(outline),
              (QStringList{"1:Mass", "2:Requiem \\ K. 626", "1:Sonata", "2:Sonata"}));
    // The names come back as Genre and Work, not as typed in genre-WORK. Genre sits at index 1 and
    // Work at index 2, the same numbers that the rows carry as their levels.
    EXPECT_EQ(engine.ViewLevels(), (QStringList{"", "Genre", "Work"}));
}

// An item with nothing to show: no rows, every count 0 with the plural noun.
TEST_F(ViewsGolden, AnItemWithNothingGivesZeroCounts) {
    // Covers each category and counts lines of one, two and three nouns. The nouns depend on the
    // view and not just on the level: the Genre view ends in Recordings where the Artist view has
    // Recording Selections.
    const struct {
        const char* category;
        const char* item;
        const char* path;
        // Zero takes the plural, as in "0 Works", where the golden table has "1 Work". The YearEnd
        // line keeps its leading space here too.
        const char* counts;
    } cases[] = {
        {"Composer", "Haydn", "Work", "0 Works"},
        {"Composer", "Haydn", "Work-Movements", "0 Works, 0 Movements"},
        {"Composer", "Haydn", "Genre-Work-Recording", "0 Genres, 0 Works, 0 Recording Selections"},
        {"Composer", "Haydn", "Key-Work", "0 Keys, 0 Works"},
        {"Composer", "Haydn", "YearEnd-Work", " 0 Works"},
        {"Composer", "Haydn", "Recording-Work-Artist",
         "0 Recordings, 0 Recording Selections, 0 Artists"},
        {"Artist", "Nobody", "Composer-Work-Recording",
         "0 Composers, 0 Works, 0 Recording Selections"},
        {"Genre", "Opera", "Composer-Work-Recording-Artist", "0 Composers, 0 Works, 0 Recordings"},
        {"Instrument", "Oboe", "Artist-Recording", "0 Artists, 0 Recordings"},
        {"Instrument", "Oboe", "Artist-Recording-Composer-Work",
         "0 Artists, 0 Recordings, 0 Recording Selections"},
        {"Label", "EMI", "Recording-Artist-Composer-Work", "0 Recordings, 0 Recording Selections"},
    };
    // An item that matches nothing is a finished view and not an error, so the outcome is
    // Complete, as it is for a full one.
    for (const auto& c : cases) {
        // The path is enough to tell the cases apart, since no two of them share one.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(build(c.category, c.item, c.path).outcome, views::ViewBuildOutcome::Complete);
        EXPECT_EQ(outline.count(), 0);
        // The counts text is what separates a known view with no rows from an unknown pair, which
        // leaves it empty.
        EXPECT_EQ(engine.countsText(), QString::fromUtf8(c.counts));
    }
}

// A category or path that names no view builds nothing.
TEST_F(ViewsGolden, AnUnknownPairBuildsNothing) {
    // Each pair misses in its own way. Composer is a category but has no Label-Recording path;
    // Work is a path but no category; Genre and Work both exist, though not with each other. The
    // last one would slip through if category and path were looked up separately.
    for (const auto& [category, path] : {std::pair{"Composer", "Label-Recording"},
                                         std::pair{"Work", "Work"}, std::pair{"Genre", "Work"}}) {
        // The outcome is no sign of an unknown pair, as it is the same Complete that a real view
        // returns. A caller has to look at the levels or the counts text.
        EXPECT_EQ(build(category, "Bach", path).outcome, views::ViewBuildOutcome::Complete);
        EXPECT_EQ(outline.count(), 0);
        // Empty, not "0 Works": without a view there are no nouns to count.
        EXPECT_TRUE(engine.countsText().isEmpty());
        // A known view has its level names here, as Genre and Work in the test above.
        EXPECT_TRUE(engine.ViewLevels().isEmpty());
    }
}

// The builders read through their own statements: the shared handles keep their index and row.
TEST_F(ViewsGolden, SharedHandlesStayWhereTheyWere) {
    // The index is chosen before the seek because the two values, composer and title, are matched
    // against the key of the current index.
    g_tblWorks.setIndex(QStringLiteral("PrimaryKey"));
    // Puts the handle on a work of Mozart, while the builds below ask for Bach. A Composer view
    // that read through this handle would move it off the row.
    g_tblWorks.seek(QStringLiteral("="), {QStringLiteral("Mozart"), QStringLiteral("Requiem")});
    g_tblRecordings.setIndex(QStringLiteral("PrimaryKey"));
    // The last recording in key order, number 300, is the position that the final check expects to
    // find again.
    g_tblRecordings.moveLast();
    // Bach is passed whatever the category is. The Composer views therefore read real works, and
    // the others look for an artist, genre, instrument or label of that name. What they show is
    // not checked here, only where the handles stand afterwards.
    for (const views::ViewPair& p : views::AllViewPairs())
        build(p.category, QStringLiteral("Bach"), p.path);
    // Checked apart from the row, since a builder could switch the index and still end on the same
    // work.
    EXPECT_EQ(g_tblWorks.index(), QStringLiteral("PrimaryKey"));
    // Reads the current row, so it fails if the handle was moved to another title.
    EXPECT_EQ(g_tblWorks.field(QStringLiteral("Title")).toString(), QStringLiteral("Requiem"));
    EXPECT_EQ(g_tblRecordings.field(QStringLiteral("ID")).toString(), QStringLiteral("300"));
}

} // namespace

} // namespace views_test
