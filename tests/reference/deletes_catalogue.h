#pragma once
// The persons tests' catalogue with helpers for the deletes: a picture of every table to
// prove that a failed delete left the file as it was, and a run repeated with a failure
// injected at each of its writes in turn.

#include <QStringList>

#include "persons_catalogue.h"

namespace deletes_test {

using persons_test::Row;

// A shell that answers Yes to every question and OK to every other box, and keeps the
// texts: for runs whose boxes depend on where an injected failure strikes.
class YesShell : public ScriptedShell {
public:
    int messageBox(const QString& text, int buttons, int, const QString&) override {
        texts << text;
        const int set = buttons & 7;
        return set == vbYesNo || set == vbYesNoCancel ? vbYes : vbOK;
    }
    QStringList texts;
};

class DeletesCatalogue : public persons_test::PersonsCatalogue {
protected:
    // One artist row of a recording, at position seq.
    void artist(const char* label, const char* id, int seq, const char* name,
                const char* instrument = "Violin") {
        insert("RecordingArtists", {{"Label", label},
                                    {"ID", id},
                                    {"Seq", seq},
                                    {"ArtistName", name},
                                    {"Instrument", instrument},
                                    {"Role", " "}});
    }

    // Every table but the version row, table by table.
    QStringList everything() {
        QStringList all;
        for (const QString& t : db.tableNames())
            if (t != QStringLiteral("DBVersion"))
                all << QStringLiteral("== ") + t << rows(t);
        return all;
    }

    // Runs act (true when it completed) with the Nth write failing, for N = 1, 2, ... until
    // a run completes. After each failed run every table must be as it was and the last box
    // the standard error box. Answers the number of writes of the complete run.
    template <typename Act> int failEveryWrite(Act act) {
        for (int n = 1; n < 100000; ++n) {
            const QStringList before = everything();
            bool completed = false;
            QStringList boxes;
            {
                YesShell answering;
                answering.setNow(shell.now());
                vdb::failNthWrite(n, vdb::ErrEngine);
                completed = act();
                vdb::clearInjectedFaults();
                boxes = answering.texts;
            }
            if (completed)
                return n - 1;
            EXPECT_EQ(everything(), before) << "failure at write " << n;
            EXPECT_TRUE(!boxes.isEmpty() &&
                        boxes.last().contains(QStringLiteral("Error number 3000")))
                << "failure at write " << n;
            if (HasFailure())
                return -1;
        }
        return -1;
    }
};

} // namespace deletes_test
