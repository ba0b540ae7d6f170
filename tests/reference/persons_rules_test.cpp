// Keystroke, focus-exit and save-time rules of the composer and artist boxes.
#include <gtest/gtest.h>

#include <QDate>

#include "core/ComboSearch.h"
#include "reference/PersonEntryRules.h"
#include "reference/PersonRecord.h"

namespace {

using W = PersonWindowKind;

// One keystroke in one box: the state before it, and the code, beep, status, text and message
// expected back. The table gives only what varies; the loop fills in the column size and entry
// text shared by all rows.
struct KeyCase {
    const char* what;
    W window;
    // Only the editor heeds this: the same 'x' is refused in a browsing editor and taken in an
    // artist dialog with browse set.
    bool browse;
    PersonField box;
    const char* text;
    // With selLength 0 this is the caret position. A selection counts as already removed when the
    // length is checked.
    int selStart;
    int selLength;
    // A character code, not a key code: 8 is Backspace, 13 Enter, 27 Esc, and 1 and 3 come from
    // Ctrl with a letter.
    int code;
    int wantCode; // 0: refused
    bool wantBeep;
    const char* wantStatus; // nullptr: the status is not set
    const char* wantText;   // nullptr: the text is not changed while handled
    // Defaults to false, so rows without a message box can leave it out.
    bool wantMessage = false;
};

// The rows cover four kinds of box, name, plain text, state and number, in up to three windows.
// The same key can fare differently in each: a backslash is refused in a name and taken in a city.
TEST(PersonsKeyChar, EveryBoxKindTakesRefusesOrReplacesAsItsRulesSay) {
    // Some results go together in ways that are easy to miss. Esc puts the entry text back and
    // still returns 27. Enter in the state box "NY" with the N selected removes the N, leaving
    // "Y", and is then refused with code 0. Enter in a month box passes after one digit but not
    // after two, because it is held to the same length limit as a digit.
    const KeyCase cases[] = {
        {"browse refuses a letter", W::Editor, true, pfShortName, "Abc", 3, 0, 'x', 0, true,
         nullptr, nullptr},
        {"browse refuses Backspace", W::Editor, true, pfBornCity, "Abc", 3, 0, 8, 0, true, nullptr,
         nullptr},
        {"browse refuses Esc", W::Editor, true, pfBornYr, "1900", 4, 0, 27, 0, true, nullptr,
         nullptr},
        {"dialogs have no browse state", W::ArtistDialog, true, pfShortName, "Abc", 3, 0, 'x', 'x',
         false, nullptr, nullptr},
        {"Backspace is taken", W::Editor, false, pfBornMo, "12", 2, 0, 8, 8, false, nullptr,
         nullptr},
        {"Esc restores the entry text", W::Editor, false, pfShortName, "changed", 7, 0, 27, 27,
         false, nullptr, "entry"},
        {"composer dialog name Esc beeps", W::ComposerDialog, false, pfName, "changed", 7, 0, 27,
         27, true, nullptr, "entry"},
        {"artist dialog name Esc is silent", W::ArtistDialog, false, pfName, "changed", 7, 0, 27,
         27, false, nullptr, "entry"},
        {"name refuses a backslash", W::ComposerDialog, false, pfName, "Bach", 4, 0, '\\', 0, true,
         "Invalid character", nullptr},
        {"name refuses a bar", W::ArtistDialog, false, pfName, "", 0, 0, '|', 0, true,
         "Invalid character", nullptr},
        {"name refuses a double quote", W::ArtistDialog, false, pfName, "", 0, 0, '"', 0, true,
         "Invalid character", nullptr},
        {"text box takes a backslash", W::Editor, false, pfBornCity, "", 0, 0, '\\', '\\', false,
         nullptr, nullptr},
        {"full text box refuses", W::Editor, false, pfShortName, "12345", 5, 0, 'x', 0, true,
         nullptr, nullptr},
        {"full text box takes over a selection", W::Editor, false, pfShortName, "12345", 0, 5, 'x',
         'x', false, nullptr, nullptr},
        {"ctrl letter is a character in a text box", W::Editor, false, pfNationality, "", 0, 0, 1,
         1, false, nullptr, nullptr},
        {"state upper-cases a letter", W::Editor, false, pfBornState, "", 0, 0, 'n', 'N', false,
         nullptr, nullptr},
        {"state refuses a digit silently", W::Editor, false, pfBornState, "", 0, 0, '7', 0, true,
         nullptr, nullptr},
        {"state refuses a blank", W::Editor, false, pfBornState, "N", 1, 0, ' ', 0, true, nullptr,
         nullptr},
        {"state refuses a hyphen", W::ArtistDialog, false, pfBornState, "", 0, 0, '-', 0, true,
         nullptr, nullptr},
        {"state Enter removes the selection then refuses", W::Editor, false, pfBornState, "NY", 0,
         1, 13, 0, true, nullptr, "Y"},
        {"month refuses a letter", W::Editor, false, pfBornMo, "", 0, 0, 'x', 0, true,
         "Must type in a number", nullptr},
        {"year refuses ctrl letter", W::ComposerDialog, false, pfDiedYr, "", 0, 0, 3, 0, true,
         "Must type in a number", nullptr},
        {"month Enter with one digit is taken", W::Editor, false, pfBornMo, "1", 1, 0, 13, 13,
         false, nullptr, nullptr},
        {"month Enter with two digits is refused", W::Editor, false, pfBornMo, "12", 2, 0, 13, 0,
         true, nullptr, nullptr},
        {"month third digit refused", W::Editor, false, pfDiedMo, "12", 2, 0, '1', 0, true, nullptr,
         nullptr},
        {"day digit over a selection", W::Editor, false, pfBornDay, "12", 0, 2, '3', '3', false,
         nullptr, nullptr},
        {"year fourth digit taken", W::Editor, false, pfBornYr, "190", 3, 0, '0', '0', false,
         nullptr, nullptr},
        {"year fifth digit refused", W::Editor, false, pfBornYr, "1900", 4, 0, '0', 0, true,
         nullptr, nullptr},
        {"editor died day non-digit shows a box", W::Editor, false, pfDiedDay, "", 0, 0, 'x', 0,
         true, "Must type in a number", nullptr, true},
        {"dialog died day non-digit status only", W::ComposerDialog, false, pfDiedDay, "", 0, 0,
         'x', 0, true, "Must type in a number", nullptr, false},
    };
    for (const KeyCase& c : cases) {
        PersonKeyInput in;
        in.code = c.code;
        in.box = c.box;
        in.window = c.window;
        in.browse = c.browse;
        in.text = QString::fromUtf8(c.text);
        in.selStart = c.selStart;
        in.selLength = c.selLength;
        // With room for five characters, "12345" refuses another unless some of it is selected.
        // Number boxes have their own limits: a third month digit and a fifth year digit are
        // refused although five would fit.
        in.columnSize = 5;
        // The text Esc is expected to bring back.
        in.entryText = QStringLiteral("entry");
        const PersonKeyResult r = PersonKeyChar(in);
        EXPECT_EQ(r.code, c.wantCode) << c.what;
        EXPECT_EQ(r.beep, c.wantBeep) << c.what;
        // The flag is checked apart from the text, so that leaving the status alone is not
        // confused with setting it.
        EXPECT_EQ(r.setStatus, c.wantStatus != nullptr) << c.what;
        if (c.wantStatus) {
            EXPECT_EQ(r.status, QString::fromUtf8(c.wantStatus)) << c.what;
        }
        // A refused key normally leaves the text alone; the flag tells the window whether it has
        // to write r.text back to the box.
        EXPECT_EQ(r.textChanged, c.wantText != nullptr) << c.what;
        if (c.wantText) {
            EXPECT_EQ(r.text, QString::fromUtf8(c.wantText)) << c.what;
        }
        EXPECT_EQ(!r.message.isEmpty(), c.wantMessage) << c.what;
    }
}

TEST(PersonsKeyChar, StatusIsEmptiedOnlyWhereEachWindowEmptiesIt) {
    // For each box the status is emptied on the character, on the key-down or not at all; no row
    // expects both.
    struct Case {
        W window;
        PersonField box;
        bool onKeyChar;
        bool onKeyDown;
    } cases[] = {
        {W::Editor, pfBornDay, true, false},
        {W::Editor, pfShortName, true, false},
        {W::ComposerDialog, pfName, false, true},
        {W::ComposerDialog, pfShortName, false, true},
        {W::ArtistDialog, pfShortName, false, false},
        {W::ArtistDialog, pfBornCity, false, true},
        {W::ComposerDialog, pfBornDay, false, false},
        {W::ArtistDialog, pfDiedYr, true, false},
        {W::ComposerDialog, pfBornState, true, false},
    };
    for (const Case& c : cases) {
        PersonKeyInput in;
        // A digit is valid in the number boxes, so none of them answers with the "Must type in a
        // number" status instead of clearing.
        in.code = '1';
        in.box = c.box;
        in.window = c.window;
        in.columnSize = 10;
        EXPECT_EQ(PersonKeyChar(in).clearStatus, c.onKeyChar)
            << int(c.window) << " box " << int(c.box);
        // Browse is off and the key is not Delete, so only the status rule is at work here.
        EXPECT_EQ(PersonKeyDown(c.box, c.window, false, 'A').clearStatus, c.onKeyDown)
            << int(c.window) << " box " << int(c.box);
    }
}

// Three conditions must hold together: an editor, browse state and the Delete key. Each of the
// last three checks drops one of them, and the key then goes through.
TEST(PersonsKeyDown, DeleteIsSwallowedOnlyInAnEditorWhileBrowsing) {
    EXPECT_TRUE(PersonKeyDown(pfBornCity, W::Editor, true, kKeyDelete).swallow);
    EXPECT_TRUE(PersonKeyDown(pfBornCity, W::Editor, true, kKeyDelete).beep);
    EXPECT_FALSE(PersonKeyDown(pfBornCity, W::Editor, false, kKeyDelete).swallow);
    EXPECT_FALSE(PersonKeyDown(pfBornCity, W::Editor, true, 'A').swallow);
    EXPECT_FALSE(PersonKeyDown(pfBornCity, W::ComposerDialog, true, kKeyDelete).swallow);
}

// Builds a set of boxes from the few that matter to a case. Boxes not listed stay empty, and if a
// field were listed twice the later text would win.
PersonFields Boxes(std::initializer_list<std::pair<PersonField, const char*>> values) {
    PersonFields f;
    for (const auto& [field, text] : values)
        f[field] = QString::fromUtf8(text);
    return f;
}

TEST(PersonsExitCheck, MonthDayYearAndStateReportAsTheyAreLeft) {
    // The current year is passed in, so the results do not depend on when the test runs. It is
    // also the upper limit for years: 2026 is accepted and 2027 is not.
    const int year = 2026;
    struct Case {
        const char* what;
        PersonField box;
        // The check gets every box, not just the one being left, because a day is judged against
        // the month and year of the same date.
        PersonFields boxes;
        bool ok;
        bool beep;
        // Failures are reported in three ways. A month or day out of range beeps and sets the
        // status. A year out of range beeps and shows a plain box. An impossible date or a
        // one-letter state shows a stop box without a beep.
        const char* status;
        const char* message;
        PersonCheck::Box icon;
    } cases[] = {
        {"month 0", pfBornMo, Boxes({{pfBornMo, "0"}}), false, true,
         "BornMo must be between 1 and 12", "", PersonCheck::Box::None},
        {"month 13", pfDiedMo, Boxes({{pfDiedMo, "13"}}), false, true,
         "DiedMo must be between 1 and 12", "", PersonCheck::Box::None},
        {"month 00", pfBornMo, Boxes({{pfBornMo, "00"}}), false, true,
         "BornMo must be between 1 and 12", "", PersonCheck::Box::None},
        {"month 07", pfBornMo, Boxes({{pfBornMo, "07"}}), true, false, "", "",
         PersonCheck::Box::None},
        {"month 12", pfBornMo, Boxes({{pfBornMo, "12"}}), true, false, "", "",
         PersonCheck::Box::None},
        {"blank month", pfBornMo, Boxes({{pfBornMo, " "}}), true, false, "", "",
         PersonCheck::Box::None},
        {"pasted text in a month", pfBornMo, Boxes({{pfBornMo, "ab"}}), false, true,
         "BornMo must be between 1 and 12", "", PersonCheck::Box::None},
        {"day 31 of April", pfBornDay, Boxes({{pfBornMo, "4"}, {pfBornDay, "31"}}), false, false,
         "", "Invalid date. \nApril has only 30 days.", PersonCheck::Box::Stop},
        {"day 32: range only", pfBornDay, Boxes({{pfBornMo, "4"}, {pfBornDay, "32"}}), false, true,
         "BornDay must be between 1 and 31", "", PersonCheck::Box::None},
        {"29 February, no year", pfBornDay, Boxes({{pfBornMo, "2"}, {pfBornDay, "29"}}), true,
         false, "", "", PersonCheck::Box::None},
        {"29 February 2000", pfDiedDay,
         Boxes({{pfDiedMo, "2"}, {pfDiedDay, "29"}, {pfDiedYr, "2000"}}), true, false, "", "",
         PersonCheck::Box::None},
        {"29 February 1900", pfBornDay,
         Boxes({{pfBornMo, "2"}, {pfBornDay, "29"}, {pfBornYr, "1900"}}), false, false, "",
         "Invalid date. \nFebruary 1900 has only 28 days.", PersonCheck::Box::Stop},
        {"30 February, no year", pfDiedDay, Boxes({{pfDiedMo, "2"}, {pfDiedDay, "30"}}), false,
         false, "", "Invalid date. \nFebruary has only 29 days.", PersonCheck::Box::Stop},
        {"day without a month", pfBornDay, Boxes({{pfBornDay, "31"}}), true, false, "", "",
         PersonCheck::Box::None},
        {"year 100", pfBornYr, Boxes({{pfBornYr, "100"}}), true, false, "", "",
         PersonCheck::Box::None},
        {"this year", pfBornYr, Boxes({{pfBornYr, "2026"}}), true, false, "", "",
         PersonCheck::Box::None},
        {"year 99", pfBornYr, Boxes({{pfBornYr, "99"}}), false, true, "",
         "BornYr must be between 100 and 2026", PersonCheck::Box::Plain},
        {"next year", pfDiedYr, Boxes({{pfDiedYr, "2027"}}), false, true, "",
         "DiedYr must be between 100 and 2026", PersonCheck::Box::Plain},
        {"one-letter state", pfBornState, Boxes({{pfBornState, "N"}}), false, false, "",
         "State field has only one letter. If populated, state must contain two letters.",
         PersonCheck::Box::Stop},
        {"a blank counts as a letter", pfBornState, Boxes({{pfBornState, " "}}), false, false, "",
         "State field has only one letter. If populated, state must contain two letters.",
         PersonCheck::Box::Stop},
        {"two letters", pfBornState, Boxes({{pfBornState, "NY"}}), true, false, "", "",
         PersonCheck::Box::None},
        {"empty state", pfBornState, Boxes({}), true, false, "", "", PersonCheck::Box::None},
        {"text boxes have no check", pfBornCity, Boxes({{pfBornCity, "x"}}), true, false, "", "",
         PersonCheck::Box::None},
    };
    // The day rows show the order of the checks. Day 32 in April fails the 1 to 31 range and gets
    // only that report; day 31 passes it and is then stopped by April's 30 days. February allows
    // 29 days when no year is given or in 2000, but 28 in 1900, which divides by 100 and not by
    // 400.
    for (const Case& c : cases) {
        const PersonCheck r = PersonFieldExitCheck(c.box, c.boxes, year);
        EXPECT_EQ(r.ok, c.ok) << c.what;
        EXPECT_EQ(r.beep, c.beep) << c.what;
        EXPECT_EQ(r.status, QString::fromUtf8(c.status)) << c.what;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(r.box, c.icon) << c.what;
        // A failed check must name the box that was just left, so that the window can put the
        // cursor back there. For a passed check the focus is not looked at.
        if (!c.ok) {
            EXPECT_EQ(r.focus, c.box) << c.what;
        }
    }
}

// The save checks stop at the first problem, and the focus says which box to correct. For half a
// date that is the empty box: a month of 3 without a day sends the focus to the day.
TEST(PersonsValidate, SaveTimeChecksRunInOrderWithTheirMessagesAndFocus) {
    const int year = 2026;
    struct Case {
        const char* what;
        // The kind selects the wording of the blank-name message and whether an unchanged record
        // is refused.
        PersonKind kind;
        PersonFields boxes;
        bool ok;
        bool beep;
        const char* status;
        const char* message;
        // An int rather than a PersonField, so that -1 can stand for no box.
        int focus;
    } cases[] = {
        {"blank composer name", PersonKind::Composer, Boxes({{pfName, "   "}}), false, false, "",
         "Composer name cannot be blank. Save operation not allowed.", pfName},
        {"blank artist name", PersonKind::Artist, Boxes({{pfName, ""}, {pfShortName, "x"}}), false,
         false, "", "Artist name cannot be blank. Save operation not allowed.", pfName},
        {"born month without day", PersonKind::Composer, Boxes({{pfName, "Bach"}, {pfBornMo, "3"}}),
         false, true, "", "Invalid Born Date. If entered, Month and Day should both be populated.",
         pfBornDay},
        {"born day without month", PersonKind::Composer,
         Boxes({{pfName, "Bach"}, {pfBornDay, "3"}}), false, true, "",
         "Invalid Born Date. If entered, Month and Day should both be populated.", pfBornMo},
        {"30 February 1900", PersonKind::Composer,
         Boxes({{pfName, "Bach"}, {pfBornMo, "2"}, {pfBornDay, "30"}, {pfBornYr, "1900"}}), false,
         false, "", "Invalid date. \nFebruary has only 28 days.", pfBornDay},
        {"29 February 2000", PersonKind::Composer,
         Boxes({{pfName, "Bach"}, {pfBornMo, "2"}, {pfBornDay, "29"}, {pfBornYr, "2000"}}), true,
         false, "", "", -1},
        {"30 February, no year", PersonKind::Composer,
         Boxes({{pfName, "Bach"}, {pfBornMo, "2"}, {pfBornDay, "30"}}), true, false, "", "", -1},
        {"died day without month", PersonKind::Composer,
         Boxes({{pfName, "Bach"}, {pfDiedDay, "3"}}), false, true, "",
         "Invalid Died Date. If entered, Month and Day should both be populated.", pfDiedMo},
        {"31 April death", PersonKind::Composer,
         Boxes({{pfName, "Bach"}, {pfDiedMo, "4"}, {pfDiedDay, "31"}, {pfDiedYr, "1750"}}), false,
         false, "", "Invalid date. \nApril has only 30 days.", pfDiedDay},
        {"equal dates", PersonKind::Composer,
         Boxes({{pfName, "Bach"},
                {pfBornMo, "3"},
                {pfBornDay, "21"},
                {pfBornYr, "1685"},
                {pfDiedMo, "3"},
                {pfDiedDay, "21"},
                {pfDiedYr, "1685"}}),
         false, false, "", "Died Date must occur after Born Date!. ", pfBornMo},
        {"death before birth by year alone", PersonKind::Composer,
         Boxes({{pfName, "Bach"}, {pfBornYr, "1750"}, {pfDiedYr, "1685"}}), true, false, "", "",
         -1},
        // A save through Enter never leaves the month box, so its range is checked here.
        {"month 13 saved by Enter", PersonKind::Composer,
         Boxes({{pfName, "Bach"}, {pfBornMo, "13"}, {pfBornDay, "1"}}), false, true,
         "BornMo must be between 1 and 12", "", pfBornMo},
        {"a year after this one", PersonKind::Artist, Boxes({{pfName, "Ann"}, {pfDiedYr, "2030"}}),
         false, true, "", "DiedYr must be between 100 and 2026", pfDiedYr},
        {"artist unchanged", PersonKind::Artist, Boxes({}), false, true, "No changes to save", "",
         -1},
        {"composer unchanged is saved again", PersonKind::Composer, Boxes({{pfName, "Bach"}}), true,
         false, "", "", -1},
    };
    // The loop variable is not const because validation trims the name inside the boxes it is
    // given.
    for (Case& c : cases) {
        // An artist is compared with empty boxes, so any filled box counts as a change; a composer
        // is compared with its own copy, so nothing has changed. The empty artist gets "No changes
        // to save" and not the blank-name message, which shows that the comparison comes first.
        // That is why the blank-name row for artists also fills the short name.
        const PersonFields snapshot = c.kind == PersonKind::Artist ? PersonFields{} : c.boxes;
        // These checks are not the same as those on leaving a box. 30 February without a year
        // passes here though the exit check stops it, and the message for 1900 leaves out the
        // year. Born and died are compared as full dates: equal ones are refused, while 1750 and
        // 1685 with no month or day pass.
        const PersonCheck r = ValidatePersonRecord(c.kind, c.boxes, snapshot, year);
        EXPECT_EQ(r.ok, c.ok) << c.what;
        EXPECT_EQ(r.beep, c.beep) << c.what;
        EXPECT_EQ(r.status, QString::fromUtf8(c.status)) << c.what;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(r.focus, c.focus) << c.what;
    }
}

// The name is the key the other tables repeat: a correction of its case alone is a change
// (it used to be none), while the other boxes still ignore letter case.
TEST(PersonsValidate, NameIsTrimmedInPlaceAndCaseAloneIsAChangeOfTheNameOnly) {
    PersonFields boxes = Boxes({{pfName, "  Bach "}});
    // The same object can serve as boxes and snapshot because a composer is not refused for being
    // unchanged.
    EXPECT_TRUE(ValidatePersonRecord(PersonKind::Composer, boxes, boxes, 2026).ok);
    // The trimmed name is written back to the caller's boxes, so what is saved afterwards has no
    // outer blanks.
    EXPECT_EQ(boxes[pfName], QStringLiteral("Bach"));

    const PersonFields shown = Boxes({{pfName, "Ann"}, {pfBornCity, "Oslo"}});
    // The blanks after Oslo go as well, not only those around the name. Otherwise trimmed boxes
    // would differ from an untrimmed snapshot and look like a change.
    const PersonFields snap =
        SnapshotPersonFields(Boxes({{pfName, " Ann "}, {pfBornCity, "Oslo "}}), PersonKind::Artist);
    EXPECT_EQ(snap, shown); // the artist snapshot is trimmed
    // A city that differs only in case is no change, whereas ANN for Ann on the next line is one.
    EXPECT_FALSE(PersonFieldsChanged(Boxes({{pfName, "Ann"}, {pfBornCity, "oslo"}}), shown));
    EXPECT_TRUE(PersonFieldsChanged(Boxes({{pfName, "ANN"}, {pfBornCity, "Oslo"}}), shown));
    // A box filled where the snapshot has it empty counts as a change, even with the name and city
    // equal.
    EXPECT_TRUE(PersonFieldsChanged(Boxes({{pfName, "Ann"}, {pfBornCity, "Oslo"}, {pfDiedYr, "1"}}),
                                    shown));
    // The same rules seen through validation: OSLO alone is refused as no change, and ANN alone
    // may be saved.
    PersonFields artist = Boxes({{pfName, "Ann"}, {pfBornCity, "OSLO"}});
    EXPECT_EQ(ValidatePersonRecord(PersonKind::Artist, artist, shown, 2026).status,
              QStringLiteral("No changes to save"));
    artist = Boxes({{pfName, "ANN"}, {pfBornCity, "Oslo"}});
    EXPECT_TRUE(ValidatePersonRecord(PersonKind::Artist, artist, shown, 2026).ok);
}

// Each step feeds NameBoxKeyPress a box state and one key, then checks the completion it proposes.
// The steps do not build on each other, as the input is made afresh every time.
TEST(PersonsNameBox, TypeAheadCompletesInEveryStateAndRefusesANonPrefixWhileBrowsing) {
    // Must stay in sorted order, because the prefix search below goes through FindInSortedList.
    const QStringList names = {"Bach", "Barber", "Beethoven", "Brahms"};
    auto input = [&](const char* text, int selStart, int selLength, int code, bool browse) {
        NameKeyInput in;
        in.code = code;
        in.browse = browse;
        in.text = QString::fromUtf8(text);
        in.selStart = selStart;
        in.selLength = selLength;
        in.columnSize = 10;
        // Esc brings back this name, whatever text the step starts with.
        in.entryText = QStringLiteral("Brahms");
        // The name box knows the list only through these two callbacks: one turns a prefix into an
        // index, the other an index into a name.
        in.findPrefix = [&](const QString& t) {
            return int(FindInSortedList(names, t, SEARCH_PREFIX));
        };
        // value() returns an empty string for an index outside the list, where at() would assert.
        in.entryAt = [&](int i) { return names.value(i); };
        return NameBoxKeyPress(in);
    };
    // A small b finds Bach, the first name with that prefix, and the proposal takes its spelling
    // from the list. The selection starts after the one typed letter and covers "ach", so the next
    // key replaces the proposed part.
    NameKeyResult r = input("", 0, 0, 'b', true);
    EXPECT_EQ(r.code, 'b');
    EXPECT_TRUE(r.completionPending);
    EXPECT_EQ(r.typeAhead, QStringLiteral("Bach"));
    EXPECT_EQ(r.selStart, 1);
    EXPECT_EQ(r.selLength, 3);

    // The caret ends up after the three typed letters, with "ber" selected.
    r = input("Bach", 2, 2, 'r', true); // "Bar" after replacing "ch"
    EXPECT_EQ(r.typeAhead, QStringLiteral("Barber"));
    EXPECT_EQ(r.selStart, 3);
    EXPECT_EQ(r.selLength, 3);

    // No name starts with "Bx", and while browsing only names in the list can be reached, so the
    // key is refused and nothing is left to complete.
    r = input("B", 1, 0, 'x', true);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.beep);
    EXPECT_FALSE(r.completionPending);

    r = input("B", 1, 0, 'x', false); // any name may be typed outside browse state
    EXPECT_EQ(r.code, 'x');
    EXPECT_FALSE(r.beep);
    // With no match the proposal is simply the typed text.
    EXPECT_EQ(r.typeAhead, QStringLiteral("Bx"));

    // Being free to type any name does not lift the ban on certain characters.
    r = input("Ba", 2, 0, '|', false);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.status, QStringLiteral("Invalid character"));

    // While browsing, Esc beeps and selects the whole restored name; the same key outside browse
    // state, in the next step, restores it without a beep.
    r = input("Bach", 4, 0, 27, true);
    EXPECT_TRUE(r.beep);
    EXPECT_TRUE(r.selectAll);
    EXPECT_EQ(r.text, QStringLiteral("Brahms"));

    r = input("Bach", 4, 0, 27, false);
    EXPECT_FALSE(r.beep);
    EXPECT_EQ(r.text, QStringLiteral("Brahms"));

    // All ten places are taken and nothing is selected, so there is no room for the letter.
    r = input("0123456789", 10, 0, 'a', false); // the column holds ten characters
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.beep);

    // Completing after Backspace would put the deleted letters straight back, so it is skipped.
    // Unlike the plain text boxes, the name box takes Backspace while browsing, since typing there
    // is how a name is looked up.
    r = input("Ba", 2, 0, 8, true);
    EXPECT_TRUE(r.skipCompletion);
    EXPECT_EQ(r.code, 8);
}

} // namespace
