#pragma once
// The rows of an indented outline, without a widget: what the outline control shows and what
// window-free code (movement outlines, selection outlines, browser outlines) builds and tests.
//
// Rows are numbered from 0 in display order. Each row has a text, a level (1 = top level), an
// expanded flag and an opaque key payload that its builder attaches (std::any: whatever the
// row stands for, so no caller ever has to split a row text or a full path to find it again).
//
// - A row's sub-rows are the rows after it that are deeper than it, up to the first row at its
//   level or shallower; hasSubItems(i) says whether the next row is deeper.
// - The parent of a row is the nearest row above it that is shallower; the full path of a row
//   is the texts of its parents from the top and its own, joined by the path separator.
// - addItem puts a row at the end or before a given row; removeItem takes the row and all its
//   sub-rows. Neither checks the levels: the callers keep their own level rules.
// - listIndex is the highlighted row (-1 for none). It follows its row through inserts and
//   removals of other rows; when the highlighted row itself is removed the row taking its place
//   is highlighted (the last row when the removed rows were the last, -1 when none is left).
// - A new row is collapsed; a row is visible when all its parents are expanded.
// - capacity bounds the number of rows: addItem answers -1 and adds nothing once it is reached.
//
// Indexes and counts are 32-bit (int). An observer, when set, hears every change so a control
// showing the model can follow it; it is told after the change is made. While a Batch is held
// the observer hears nothing, and at its end one Reset if anything changed: a control then
// redoes a long outline filled row by row once, instead of once per row.

#include <QString>
#include <any>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace ui {

class OutlineModel {
public:
    struct Change {
        enum Kind {
            Reset,     // cleared or refilled: every row is to be taken as new
            Inserted,  // rows first..first+count-1 are new
            Removed,   // rows first..first+count-1 (as numbered before) are gone
            Changed,   // row first: text or level
            Highlight, // the highlighted row is now first (-1 for none)
            Folded,    // row first: expanded or collapsed
        };
        Kind kind;
        int first;
        int count;
    };
    using Observer = std::function<void(const Change&)>;

    // Holds the observer's changes for its lifetime (batches may nest; the outermost tells).
    class Batch {
    public:
        explicit Batch(OutlineModel& model) : m_model(model) { ++m_model.m_batchDepth; }
        ~Batch() { m_model.endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        OutlineModel& m_model;
    };

    static constexpr int kUnlimited = std::numeric_limits<int>::max();

    OutlineModel() = default;

    void setObserver(Observer observer) { m_observer = std::move(observer); }

    void clear();
    // Expands (or collapses) every row of the level that has sub-rows, as one batch.
    void setAllExpanded(bool on, int level = 1);
    int count() const { return static_cast<int>(m_rows.size()); }

    // The row goes before row `index` (at the end when index is -1 or past the end);
    // answers where it went, or -1 when the outline is full.
    int addItem(const QString& text, int level = 1, int index = -1, std::any key = {});
    // Removes the row and its sub-rows; answers how many rows went (0 for a bad index).
    int removeItem(int index);

    QString text(int index) const; // "" beyond the rows
    void setText(int index, const QString& text);
    int indent(int index) const;          // 0 beyond the rows
    void setIndent(int index, int level); // levels below 1 become 1
    const std::any& key(int index) const; // an empty payload beyond the rows
    void setKey(int index, std::any key);

    bool expanded(int index) const;
    void setExpanded(int index, bool on);
    void expand(int index) { setExpanded(index, true); }
    bool isVisible(int index) const;

    bool hasSubItems(int index) const;
    int lastSubItem(int index) const; // the last of its sub-rows, the row itself when none
    int parent(int index) const;      // -1 for a top row or a bad index

    QString pathSeparator() const { return m_separator; }
    void setPathSeparator(const QString& separator) { m_separator = separator; }
    QString fullPath(int index) const { return fullPath(index, m_separator); }
    QString fullPath(int index, const QString& separator) const; // "" beyond the rows

    int listIndex() const { return m_listIndex; }
    void setListIndex(int index); // anything outside the rows means none (-1)

    int capacity() const { return m_capacity; }
    void setCapacity(int rows) { m_capacity = rows < 0 ? 0 : rows; }

private:
    struct Row {
        QString text;
        int level;
        bool expanded;
        std::any key;
    };
    bool valid(int index) const { return index >= 0 && index < count(); }
    void notify(Change::Kind kind, int first, int count);
    void endBatch();

    std::vector<Row> m_rows;
    int m_listIndex = -1;
    int m_capacity = kUnlimited;
    QString m_separator = QStringLiteral("\\");
    Observer m_observer;
    int m_batchDepth = 0;
    bool m_batchChanged = false;
};

} // namespace ui
