// The machinery every editor window shares: its buttons per state, its close question and
// its message boxes.
#include <gtest/gtest.h>

#include <QWidget>
#include <stdexcept>

#include "core/EditorStates.h"
#include "core/Messages.h"
#include "core/NameKeys.h"
#include "core/SharedState.h"
#include "platform/ui/CommandButton.h"
#include "support/ScriptedShell.h"

namespace {

// A state's row sets the buttons it names and leaves a Kept one as the window had it;
// a state the window has no row for changes nothing.
TEST(StateButtons, ARowSetsItsButtonsAndLeavesKeptOnesAlone) {
    QWidget form; // one default button per form
    ui::CommandButton n(QString(), &form), e(QString(), &form), s(QString(), &form),
        c(QString(), &form), d(QString(), &form), x(QString(), &form);
    const StateButtons set{&n, &e, &s, &c, &d, &x};
    using B = ButtonIs;
    const auto apply = [&](EditorState state) {
        return SetStateButtons(
            set,
            {{EditorState::Browse, B::On, B::Kept, B::Off, B::Off, B::Kept, DefaultButton::New},
             {EditorState::Edit, B::Off, B::Off, B::On, B::On, B::Off, DefaultButton::Save}},
            state);
    };
    e.setEnabled(false);
    d.setEnabled(true);
    ASSERT_TRUE(apply(EditorState::Browse));
    EXPECT_TRUE(n.isEnabled());
    EXPECT_FALSE(e.isEnabled()); // kept as it was
    EXPECT_TRUE(d.isEnabled());  // kept as it was
    EXPECT_FALSE(s.isEnabled());
    EXPECT_FALSE(c.isEnabled());
    EXPECT_TRUE(n.isDefaultButton());

    ASSERT_TRUE(apply(EditorState::Edit));
    EXPECT_FALSE(n.isEnabled());
    EXPECT_FALSE(d.isEnabled());
    EXPECT_TRUE(s.isEnabled());
    EXPECT_TRUE(c.isEnabled());
    EXPECT_TRUE(s.isDefaultButton());
    EXPECT_FALSE(n.isDefaultButton());
    EXPECT_TRUE(x.isEnabled()); // Close is never switched by a row that does not name it

    EXPECT_FALSE(apply(EditorState::Adding));
    EXPECT_TRUE(s.isEnabled());

    DisableStateButtons(set);
    for (ui::CommandButton* b : {&n, &e, &s, &c, &d, &x})
        EXPECT_FALSE(b->isEnabled());
}

// A tab's remembered flags take its row as buttons would; a Kept or null flag stays, and a
// state without a row changes nothing.
TEST(StateButtons, ARowSetsATabsFlags) {
    bool n = false, e = true, s = false, c = true, d = true;
    const StateFlags flags{&n, &e, &s, &c, nullptr};
    using B = ButtonIs;
    const auto apply = [&](EditorState state) {
        return SetStateFlags(
            flags,
            {{EditorState::Browse, B::On, B::Kept, B::Off, B::Off, B::On, DefaultButton::New},
             {EditorState::Edit, B::Off, B::Off, B::On, B::On, B::Off, DefaultButton::Save}},
            state);
    };
    ASSERT_TRUE(apply(EditorState::Browse));
    EXPECT_TRUE(n);
    EXPECT_TRUE(e); // kept
    EXPECT_FALSE(s);
    EXPECT_FALSE(c);
    EXPECT_TRUE(d); // not in the set
    ASSERT_TRUE(apply(EditorState::Edit));
    EXPECT_FALSE(n);
    EXPECT_FALSE(e);
    EXPECT_TRUE(s);
    EXPECT_TRUE(c);
    EXPECT_TRUE(d);
    EXPECT_FALSE(apply(EditorState::New));
    EXPECT_TRUE(s);
}

// Yes saves and the window stays open when that save fails or is refused; No discards;
// Cancel (and Esc, which answers Cancel) refuses; nothing pending asks nothing.
TEST(CloseQuestion, AnswersWhetherTheWindowMayClose) {
    const struct {
        bool pending;
        int answer; // 0: no box expected
        bool saves;
        bool mayClose;
        int saveCalls;
    } cases[] = {
        {false, 0, true, true, 0},        {true, vbYes, true, true, 1},
        {true, vbYes, false, false, 1},   {true, vbNo, true, true, 0},
        {true, vbCancel, true, false, 0},
    };
    for (const auto& c : cases) {
        ScriptedShell shell;
        if (c.answer)
            shell.expectExact(QStringLiteral("Do you want to save changes?"), c.answer);
        int calls = 0;
        const bool mayClose =
            AskSaveBeforeClose(c.pending, QStringLiteral("Do you want to save changes?"), [&] {
                ++calls;
                return c.saves;
            });
        EXPECT_EQ(mayClose, c.mayClose) << c.answer << " " << c.saves;
        EXPECT_EQ(calls, c.saveCalls) << c.answer;
        if (c.answer) {
            ASSERT_EQ(shell.boxes().size(), 1);
            EXPECT_EQ(shell.lastBox().buttons, vbYesNoCancel);
            EXPECT_EQ(shell.lastBox().icon, vbQuestion);
            EXPECT_EQ(shell.lastBox().title, QStringLiteral("Varneth"));
        } else {
            EXPECT_TRUE(shell.boxes().isEmpty());
        }
        EXPECT_TRUE(g_sMsg.isEmpty());
    }
}

// A box's text is built in the message buffer and the buffer is empty afterwards, also when
// the box fails, so that no later box starts with stale lines.
TEST(Messages, TheBufferIsEmptiedAfterEveryBox) {
    class FailingShell : public ScriptedShell {
    public:
        int messageBox(const QString& text, int, int, const QString&) override {
            seen = g_sMsg;
            if (text.contains(QStringLiteral("fail")))
                throw std::runtime_error("no box");
            return vbYes;
        }
        QString seen;
    } shell;
    EXPECT_EQ(ShowMessageLines({QStringLiteral("one"), QStringLiteral("two")}, vbYesNo, vbQuestion,
                               QStringLiteral("Varneth")),
              vbYes);
    EXPECT_EQ(shell.seen, QStringLiteral("one\ntwo"));
    EXPECT_TRUE(g_sMsg.isEmpty());
    EXPECT_THROW(ShowMessage(QStringLiteral("fail"), vbOKOnly, vbNoIcon, QString()),
                 std::runtime_error);
    EXPECT_TRUE(g_sMsg.isEmpty());
}

// The characters every name, title and key box refuses and the column's size, judged in
// one place for every such box.
TEST(NameKeys, TheRefusedCharactersAndTheColumnSize) {
    const struct {
        int key, length, selected, size;
        NameKey expected;
    } cases[] = {
        {'a', 9, 0, 10, NameKey::Accept},  {'a', 10, 0, 10, NameKey::TooLong},
        {'a', 10, 1, 10, NameKey::Accept}, {8, 10, 0, 10, NameKey::Accept},
        {27, 0, 0, 10, NameKey::Cancel},   {'\\', 0, 0, 10, NameKey::Invalid},
        {'|', 0, 0, 10, NameKey::Invalid}, {'"', 0, 0, 10, NameKey::Invalid},
        {13, 10, 0, 10, NameKey::TooLong}, {'\'', 0, 0, 10, NameKey::Accept},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JudgeNameKey(c.key, c.length, c.selected, c.size), c.expected) << c.key;
    EXPECT_EQ(InvalidCharacterText(), QStringLiteral("Invalid character"));
    // A code beyond one character never reads as a refused one cut down to 16 bits.
    EXPECT_FALSE(IsRefusedNameCharacter(0x10000 + '|'));
}

} // namespace
