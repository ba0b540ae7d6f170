#pragma once
// The composition windows' fixture: composers Brahms, Bruckner and Schubert, the genre
// Symphony, three works of Brahms's (the fourth symphony with three movements) and one of
// Schubert's; helpers open the Compositions window, pick a composer and type into a box.
// Every window still open is deleted at the end without its close questions.

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "compositions/CompositionWindows.h"
#include "compositions/frmTabWorks.h"
#include "compositions/frmTabWorksSingle.h"
#include "core/ChildWindows.h"
#include "support/MainFrame.h"
#include "support/OpenCatalogueFixture.h"

namespace vtest {

inline const QString kBrahms = QStringLiteral("Brahms");
inline const QString kSym3 = QStringLiteral("Symphony 3");
inline const QString kSym4 = QStringLiteral("Symphony 4");
inline const QString kRequiem = QStringLiteral("A German Requiem");

class WorksWindowFixture : public OpenCatalogueFixture {
protected:
    void SetUp() override {
        OpenCatalogueFixture::SetUp();
        if (HasFatalFailure())
            return;
        InitSharedState();
        FillKeyList();
        RegisterCompositionWindows();
        for (const char* c : {"Brahms", "Bruckner", "Schubert"}) {
            insert(QStringLiteral("Composers"), {{"ComposerName", c}});
            AppendName(QString::fromUtf8(c), ComposerNames);
        }
        insert(QStringLiteral("Genres"), {{"Genre", "Symphony"}});
        AppendName(QStringLiteral("Symphony"), GenreNames);
        work(kBrahms, kSym3, 1883);
        work(kBrahms, kSym4, 1884);
        work(kBrahms, kRequiem, 1865);
        work(QStringLiteral("Schubert"), QStringLiteral("Octet"), 1824);
        const char* titles[] = {"Allegro non troppo", "Andante moderato", "Allegro giocoso"};
        for (int s = 1; s <= 3; ++s)
            insert(QStringLiteral("Movements"), {{"Composer", kBrahms},
                                                 {"WorkTitle", kSym4},
                                                 {"Sequence", s},
                                                 {"Level", 1},
                                                 {"Designator", QString::number(s)},
                                                 {"Title1", titles[s - 1]},
                                                 {"Title2", vdb::Value()}});
    }

    void TearDown() override {
        vtest::DeleteLooseForms();
        clearChildFactories();
        OpenCatalogueFixture::TearDown();
    }

    void work(const QString& c, const QString& t, int start) {
        insert(QStringLiteral("Works"), {{"Composer", c},
                                         {"Title", t},
                                         {"Genre", "Symphony"},
                                         {"Key", "E minor"},
                                         {"ComposeStart", start}});
    }

    frmTabWorks* openTabbed() {
        auto* f = new frmTabWorks;
        f->show();
        f->load();
        return f;
    }

    // Picks the composer from the list, as a click in the drop-down does.
    void pickComposer(frmTabWorks* f, const QString& name) {
        f->cmbComposers->setListIndex(f->cmbComposers->findText(name));
    }

    // The Compositions window active, the composer's last work in edit.
    frmTabWorks* editLastWorkOf(const QString& composer) {
        frmTabWorks* f = openTabbed();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        pickComposer(f, composer);
        f->btnLast->click();
        f->btnEdit->click();
        return f;
    }

    static void typeInto(QWidget* box, const QString& text) {
        box->setFocus();
        QTest::keyClicks(box, text);
    }
};

} // namespace vtest
