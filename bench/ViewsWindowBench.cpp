// The Views window's controls against plain Qt doing the same: a 32,000-row outline filled
// into the outline control and into a plain tree view at once; Plus against the tree view's
// expand-all; one group unfolded in a 32,000-row outline against a 1,000-row one; 20,000
// artist names into the item list against a plain list; and the outline printed into a PDF
// file against the same lines printed straight. The texts are the generated catalogue's
// names and titles (the generator's own naming), so no file is needed.
//
// Repetitions alternate between the two sides; the ratios printed at the end are of the
// medians.
//
//     build/bench/varneth_viewswindowbench
#include <QApplication>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

#include "CatalogueGenerator.h"
#include "HeapSamplingPrinter.h"
#include "Interleaved.h"
#include "Offscreen.h"
#include "core/NameCaches.h"
#include "platform/Printer.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Outline.h"
#include "views/OutlinePrintout.h"
#include "views/ViewsOutline.h"

namespace {

constexpr int kSubRows = 31; // a group of 32 rows: a work and the recordings holding it

struct Rows {
    QStringList texts;
    QList<int> indents;
};

// groups x 32 rows: a work title at indent 1, then recording-like rows at indent 2.
Rows makeRows(int groups) {
    const catgen::Scale scale;
    Rows r;
    for (int g = 0; g < groups; ++g) {
        r.texts << catgen::WorkTitle(g, scale) + QStringLiteral(" \\ Op. %1").arg(g);
        r.indents << 1;
        for (int s = 0; s < kSubRows; ++s) {
            r.texts << catgen::LabelName(s, scale) + QStringLiteral(" %1 \\ ").arg(g * 100 + s) +
                           catgen::ArtistName(g + s, scale);
            r.indents << 2;
        }
    }
    return r;
}

void fillOutline(views::ViewsOutline& o, const Rows& rows) {
    ui::OutlineModel::Batch batch(o.model());
    o.clear();
    for (int i = 0; i < rows.texts.size(); ++i)
        o.addRow(rows.texts[i], rows.indents[i], views::ViewRowKeys());
}

void fillTree(QStandardItemModel& m, const Rows& rows) {
    m.clear();
    QList<QStandardItem*> tops;
    QStandardItem* group = nullptr;
    QList<QStandardItem*> children;
    const auto close = [&] {
        if (group)
            group->appendRows(children);
        children.clear();
    };
    for (int i = 0; i < rows.texts.size(); ++i) {
        if (rows.indents[i] == 1) {
            close();
            group = new QStandardItem(rows.texts[i]);
            tops << group;
        } else {
            children << new QStandardItem(rows.texts[i]);
        }
    }
    close();
    for (QStandardItem* t : tops)
        m.appendRow(t);
}

struct Fixture {
    Rows big = makeRows(1000); // 32,000 rows
    Rows small = makeRows(32); // 1,024 rows
    views::ViewsOutline outline;
    views::ViewsOutline smallOutline;
    ui::Outline control;
    ui::Outline smallControl;
    QStandardItemModel treeModel;
    QTreeView tree;
    ui::ListBox list{nullptr, true};
    QListWidget plainList;
    NameCache names;
    QTemporaryDir dir;

    Fixture() {
        control.setModel(&outline.model());
        smallControl.setModel(&smallOutline.model());
        tree.setModel(&treeModel);
        tree.setUniformRowHeights(true);
        for (QWidget* w :
             std::initializer_list<QWidget*>{&control, &smallControl, &tree, &list, &plainList}) {
            w->resize(600, 800);
            w->show();
        }
        fillOutline(outline, big);
        fillOutline(smallOutline, small);
        fillTree(treeModel, big);
        const catgen::Scale scale;
        for (int i = 0; i < 20000; ++i)
            names << catgen::ArtistName(i, scale);
        names = ui::InCatalogueOrder(names); // as the name caches load
        QApplication::processEvents();
    }
};

Fixture* g_fixture = nullptr;

void settle() {
    QApplication::processEvents();
}

void layerFill(benchmark::State& state) {
    for (auto _ : state) {
        fillOutline(g_fixture->outline, g_fixture->big);
        settle();
    }
}

void plainFill(benchmark::State& state) {
    for (auto _ : state) {
        fillTree(g_fixture->treeModel, g_fixture->big);
        settle();
    }
}

void layerPlus(benchmark::State& state) {
    ui::OutlineModel& m = g_fixture->outline.model();
    for (auto _ : state) {
        m.setAllExpanded(true);
        settle();
        state.PauseTiming();
        m.setAllExpanded(false);
        settle();
        state.ResumeTiming();
    }
}

void plainExpandAll(benchmark::State& state) {
    for (auto _ : state) {
        g_fixture->tree.expandAll();
        settle();
        state.PauseTiming();
        g_fixture->tree.collapseAll();
        settle();
        state.ResumeTiming();
    }
}

// One group in the middle unfolded and folded again, as the user's "+" and "-" do.
void unfoldOne(views::ViewsOutline& o, benchmark::State& state) {
    ui::OutlineModel& m = o.model();
    int row = 0;
    for (int i = 0, groups = 0; i < m.count(); ++i)
        if (m.indent(i) == 1 && ++groups == m.count() / (2 * (kSubRows + 1)))
            row = i;
    for (auto _ : state) {
        m.setExpanded(row, true);
        settle();
        m.setExpanded(row, false);
        settle();
    }
}

void layerUnfoldBig(benchmark::State& state) {
    unfoldOne(g_fixture->outline, state);
}

void layerUnfoldSmall(benchmark::State& state) {
    unfoldOne(g_fixture->smallOutline, state);
}

void layerNames(benchmark::State& state) {
    for (auto _ : state) {
        FillListFromNames(g_fixture->list, g_fixture->names);
        settle();
    }
}

void plainNames(benchmark::State& state) {
    for (auto _ : state) {
        g_fixture->plainList.clear();
        g_fixture->plainList.addItems(g_fixture->names);
        settle();
    }
}

// 2,000 rows of the outline to PDF, against the same texts printed line by line at the same
// columns, with the same page breaks left to the printer's own page height.
void layerPdf(benchmark::State& state) {
    ui::OutlineModel rows;
    for (int i = 0; i < 2000; ++i)
        rows.addItem(g_fixture->big.texts[i], g_fixture->big.indents[i]);
    for (auto _ : state) {
        platform::QtPrinter p(g_fixture->dir.filePath(QStringLiteral("layer.pdf")));
        views::PrintOutline(p, QStringLiteral("Item"), QStringLiteral("Work-Recording"), rows);
    }
}

void plainPdf(benchmark::State& state) {
    for (auto _ : state) {
        platform::QtPrinter p(g_fixture->dir.filePath(QStringLiteral("plain.pdf")));
        p.setFontName(QStringLiteral("Arial"));
        p.setFontSize(10);
        for (int i = 0; i < 2000; ++i) {
            if (p.currentY() / p.pageHeight() > 0.89) {
                p.newPage();
                p.printLine(QStringLiteral("Item"));
                p.printLine(QStringLiteral("Work-Recording View"));
            }
            if (g_fixture->big.indents[i] == 1)
                p.printLine(QStringLiteral(" "));
            p.printAtColumn(5 * g_fixture->big.indents[i], g_fixture->big.texts[i]);
        }
        p.endDoc();
    }
}

// The whole 32,000-row outline into one PDF: pages go to the file as they are made, so the
// heap must not grow from the tenth page to the last.
void heapAcrossPages() {
    ui::OutlineModel rows;
    for (int i = 0; i < g_fixture->big.texts.size(); ++i)
        rows.addItem(g_fixture->big.texts[i], g_fixture->big.indents[i]);
    bench::HeapSamplingPrinter p(g_fixture->dir.filePath(QStringLiteral("heap.pdf")));
    views::PrintOutline(p, QStringLiteral("Item"), QStringLiteral("Work-Recording"), rows);
    const std::vector<double>& s = p.samples;
    if (s.size() > 10)
        std::printf("heap %zu pages: %.2f MB at the end of page 10, %.2f MB at the last, growth "
                    "%.2f MB\n",
                    s.size(), s[9], s.back(), s.back() - s[9]);
}

} // namespace

int main(int argc, char** argv) {
    bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture fixture;
    g_fixture = &fixture;
    bench::Interleaved runs(5);
    runs.add("fill 32000 rows", layerFill, plainFill);
    runs.add("Plus 32000 rows", layerPlus, plainExpandAll);
    runs.add("unfold 32000:1000", layerUnfoldBig, layerUnfoldSmall);
    runs.add("20000 names", layerNames, plainNames);
    runs.add("outline to PDF", layerPdf, plainPdf, 3);
    runs.run();
    std::printf("\n");
    runs.ratio("fill 32000 rows", 2);
    runs.ratio("Plus 32000 rows", 2);
    runs.ratio("unfold 32000:1000", 1.3);
    runs.ratio("20000 names", 2);
    runs.ratio("outline to PDF", 1.3);
    heapAcrossPages();
    return 0;
}
