#pragma once
// The Views window on the small catalogue: the name caches and QuickViews it starts from,
// stand-in single-item windows that keep the protocol of the real ones, and helpers that
// pick items and paths as the user does.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <stdexcept>

#include "core/ChildWindows.h"
#include "core/SharedState.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MdiForm.h"
#include "platform/ui/Outline.h"
#include "platform/ui/PictureButton.h"
#include "platform/ui/ToggleButton.h"
#include "views/frmViews.h"
#include "views_catalogue.h"

namespace views_test {

// A single-item window as the real ones behave: its load takes the handed-over slot and the
// request and enters the window list; its unload gives back the open-item entry, the slot
// flag, the instance and the count. One made to fail its load closes itself right away.
class StandIn : public ui::MdiForm {
public:
    StandIn(bool recording, bool failLoad) : m_recording(recording), m_failLoad(failLoad) {}

    QString key1;
    QString key2;
    int16_t slot = 0;

    static QList<QPointer<StandIn>>& made() {
        static QList<QPointer<StandIn>> list;
        return list;
    }

protected:
    void formLoad() override {
        slot = m_recording ? g_iRecordingWindowSlot : g_iWorkWindowSlot;
        const OpenRequest& r = m_recording ? RecordingOpenRequest : WorkOpenRequest;
        key1 = r.Key1;
        key2 = r.Key2;
        const QString stem =
            m_recording ? QStringLiteral("frmTabRecSingle") : QStringLiteral("frmTabWorksSingle");
        setTag(QString::number(RegisterWindow(stem + QString::number(slot))));
        if (m_failLoad)
            QMetaObject::invokeMethod(
                this, [this] { unload(); }, Qt::QueuedConnection);
    }
    void formUnload(int&) override {
        if (m_recording) {
            ReleaseOpenRecording(key1, key2);
            RecordingWindowSlots[size_t(slot)] = 0;
            RecordingWindowInstances[size_t(slot)] = nullptr;
            --g_iRecordingWindowCount;
        } else {
            ReleaseOpenWork(key1, key2);
            WorkWindowSlots[size_t(slot)] = 0;
            WorkWindowInstances[size_t(slot)] = nullptr;
            --g_iWorkWindowCount;
        }
        MarkWindowClosed(tag());
    }

private:
    bool m_recording;
    bool m_failLoad;
};

enum class Factory { StandIn, FailingLoad, Throws, OutOfMemory, Missing };

inline void registerSingleItemFactory(const char* stem, bool recording, Factory how) {
    if (how == Factory::Missing) {
        registerChildFactory(QLatin1String(stem), ChildFactory());
        return;
    }
    registerChildFactory(QLatin1String(stem), [recording, how](QWidget*) -> QWidget* {
        if (how == Factory::Throws)
            throw std::runtime_error("the window could not be made");
        if (how == Factory::OutOfMemory)
            throw std::bad_alloc();
        auto* w = new StandIn(recording, how == Factory::FailingLoad);
        StandIn::made().append(w);
        return w;
    });
}

class ViewsWindowFixture : public ViewsCatalogue {
protected:
    void SetUp() override {
        ViewsCatalogue::SetUp();
        if (HasFatalFailure())
            return;
        ComposerNames = {QStringLiteral("Mozart"), QStringLiteral("Bach")};
        ArtistNames = {QStringLiteral("Anna"), QStringLiteral("Berlin Phil"), QString(),
                       QStringLiteral("Cantus"), QStringLiteral("Duo")};
        LabelNames = {QStringLiteral("DG"), QStringLiteral("Philips")};
        InstrumentNames = {QStringLiteral("Viola"), QStringLiteral("Violin")};
        GenreNames = {QStringLiteral("Cantata"), QStringLiteral("Mass"), QStringLiteral("Sonata")};
        const char* defaults[] = {"Composer\\Work", "Genre\\Composer-Work",
                                  "Artist\\Recording-Composer-Work", "Instrument\\Composer-Work",
                                  "Label\\Recording-Artist-Composer-Work"};
        for (int i = 1; i <= 5; ++i)
            QuickViewPaths.Path[size_t(i)] = QString::fromLatin1(defaults[i - 1]);
        QuickViewPaths.Changed = 0;
        StandIn::made().clear();
        registerSingleItemFactory("frmTabRecSingle", true, Factory::StandIn);
        registerSingleItemFactory("frmTabWorksSingle", false, Factory::StandIn);
    }

    void TearDown() override {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ui::MdiForm*>(w) || qobject_cast<QDialog*>(w))
                windows << w;
        qDeleteAll(windows);
        clearChildFactories();
        ViewsCatalogue::TearDown();
    }

    frmViews* openViews() {
        auto* v = new frmViews;
        v->show();
        v->load();
        QApplication::setActiveWindow(v);
        return v;
    }

    static int indexOf(const ui::ListBox& l, const QString& text) {
        for (int i = 0; i < l.count(); ++i)
            if (l.itemText(i) == text)
                return i;
        return -1;
    }
    static QStringList entries(const ui::ListBox& l) {
        QStringList out;
        for (int i = 0; i < l.count(); ++i)
            out << l.itemText(i);
        return out;
    }
    static QStringList entries(const ui::ComboBox& c) {
        QStringList out;
        for (int i = 0; i < c.count(); ++i)
            out << c.itemText(i);
        return out;
    }

    // The user picks a category, a path or an item from its list.
    static void chooseCategory(frmViews* v, const char* category) {
        v->cmbView1->setListIndex(v->cmbView1->findText(QString::fromUtf8(category)));
    }
    static void choosePath(frmViews* v, const char* path) {
        v->cmbView2->setListIndex(v->cmbView2->findText(QString::fromUtf8(path)));
    }
    static void pickItem(frmViews* v, const char* item) {
        v->lstView1->setListIndex(indexOf(*v->lstView1, QString::fromUtf8(item)));
    }
    static void showView(frmViews* v, const char* category, const char* item, const char* path) {
        chooseCategory(v, category);
        choosePath(v, path);
        pickItem(v, item);
    }
    // The first row with this indent and text.
    static int rowOf(frmViews* v, int indent, const char* text, int from = 0) {
        const views::ViewsOutline& o = v->outline();
        for (int r = from; r < o.count(); ++r)
            if (o.indent(r) == indent && o.text(r) == QString::fromUtf8(text))
                return r;
        return -1;
    }
    // The user selects a row (it must be shown).
    static void selectRow(frmViews* v, int row) { v->outView2->setListIndex(row); }
    // The user folds or unfolds a shown row, as the "+" and "-" keys do.
    static void toggleRow(frmViews* v, int row) {
        v->outView2->setListIndex(row);
        QTest::keyClick(v->outView2, v->outline().model().expanded(row) ? '-' : '+');
    }

    // Runs act on the first modal dialog that comes up while the answered token lives;
    // dropping the token stops the watch.
    static std::shared_ptr<bool> whenModalShows(std::function<void(QWidget*)> act) {
        auto live = std::make_shared<bool>(true);
        auto poll = std::make_shared<std::function<void()>>();
        std::weak_ptr<bool> watch = live;
        std::weak_ptr<std::function<void()>> self = poll;
        *poll = [act, watch, self] {
            const std::shared_ptr<bool> on = watch.lock();
            if (!on || !*on)
                return;
            QWidget* dlg = QApplication::activeModalWidget();
            if (!dlg) {
                if (const auto again = self.lock())
                    QTimer::singleShot(10, *again);
                return;
            }
            *on = false;
            act(dlg);
        };
        // The watch keeps the poll alive as long as the token is held.
        QTimer::singleShot(0, *poll);
        s_polls().append(poll);
        return live;
    }
    static QList<std::shared_ptr<std::function<void()>>>& s_polls() {
        static QList<std::shared_ptr<std::function<void()>>> polls;
        return polls;
    }

    static bool nothingClaimed() {
        for (int i = 1; i <= 5; ++i)
            if (RecordingWindowSlots[size_t(i)] != 0 || WorkWindowSlots[size_t(i)] != 0 ||
                !OpenRecordingTable[size_t(i)].Label.isEmpty() ||
                !OpenWorksTable[size_t(i)].Composer.isEmpty() ||
                RecordingWindowInstances[size_t(i)] || WorkWindowInstances[size_t(i)])
                return false;
        return g_iRecordingWindowCount == 0 && g_iWorkWindowCount == 0;
    }
};

} // namespace views_test
