#pragma once
// The Views outline without its widget: rows appended in order, each with its text, its
// indent and the keys it stands for, on the outline row model the outline control shows.
//
// The outline holds a bounded number of rows. Adding a row past the capacity throws
// ViewsOutlineFull, which the build engine turns into a partial view with More; it is never
// a message box.

#include <QString>
#include <exception>
#include <vector>

#include "platform/ui/OutlineModel.h"

namespace views {

enum class ViewRowKind {
    Composer,
    Work, // also the rows of the identifier view
    Recording,
    Artist,
    Movement,
    GenreGroup,
    KeyGroup,
    YearGroup,
    LabelGroup,
};

// What a row stands for, so that nothing has to split a row text or a full path to open it.
// Label and ID are the recording's as Recordings holds them.
struct ViewRowKeys {
    ViewRowKind kind = ViewRowKind::Work;
    QString composer;
    QString work;
    QString artist;
    QString label;
    QString id;
    bool operator==(const ViewRowKeys&) const = default;
};

struct ViewsOutlineFull : std::exception {
    const char* what() const noexcept override { return "the outline is full"; }
};

class ViewsOutline {
public:
    static constexpr int kDefaultCapacity = 32000;

    explicit ViewsOutline(int capacity = kDefaultCapacity);

    ui::OutlineModel& model() { return m_model; }
    const ui::OutlineModel& model() const { return m_model; }

    int capacity() const { return m_model.capacity(); }
    void setCapacity(int rows) { m_model.setCapacity(rows); }

    int count() const { return m_model.count(); }
    void clear() {
        m_model.clear();
        m_keys.clear();
        m_whole.clear();
    }

    // Appends a row; throws ViewsOutlineFull when the outline already holds its capacity.
    // Answers the new row's number.
    int addRow(const QString& text, int indent, ViewRowKeys keys);

    QString text(int row) const { return m_model.text(row); }
    int indent(int row) const { return m_model.indent(row); }
    // The keys of a row; a default (Work, all empty) beyond the rows.
    ViewRowKeys keys(int row) const;
    QString fullPath(int row) const { return m_model.fullPath(row); }

    // Removes the last top-level row with its sub-rows; answers how many rows went.
    int RemoveLastGroup();
    // The number of top-level rows.
    int groupCount() const;

private:
    // A row's keys as kept: every kind of row names at most two texts (a work its composer and
    // title, a recording its Label and ID), so those two are kept with the kind and which of
    // the five fields they fill; keys naming more are kept whole beside. A view of tens of
    // thousands of rows then holds less than half the memory for its keys.
    struct StoredKeys {
        QString first, second;
        ViewRowKind kind = ViewRowKind::Work;
        unsigned char fields = 0; // one bit per field, in the order of ViewRowKeys
        int whole = -1;           // the keys' place in m_whole; -1 when kept here
    };
    StoredKeys store(ViewRowKeys&& keys);
    ViewRowKeys restore(const StoredKeys& stored) const;

    // A row's payload is the number of its keys here: a view of half a million rows then costs
    // no allocation per row for its keys. Removing rows leaves the numbers of the others valid.
    ui::OutlineModel m_model;
    std::vector<StoredKeys> m_keys;
    std::vector<ViewRowKeys> m_whole;
};

} // namespace views
