#pragma once
// Pieces the builders share: the keys of each kind of row, and the composer rows with the
// work rows below them that several views add under a recording.

#include <optional>

#include "views/ViewBuildContext.h"
#include "views/ViewRows.h"

namespace views {

inline ViewRowKeys ComposerKeys(const QString& composer) {
    ViewRowKeys k;
    k.kind = ViewRowKind::Composer;
    k.composer = composer;
    return k;
}

inline ViewRowKeys WorkKeys(const QString& composer, const QString& title) {
    ViewRowKeys k = ComposerKeys(composer);
    k.kind = ViewRowKind::Work;
    k.work = title;
    return k;
}

inline ViewRowKeys ArtistKeys(const QString& artist) {
    ViewRowKeys k;
    k.kind = ViewRowKind::Artist;
    k.artist = artist;
    return k;
}

inline ViewRowKeys GroupKeys(ViewRowKind kind) {
    ViewRowKeys k;
    k.kind = kind;
    return k;
}

// A composer row each time the composer changes and a work row each time the title changes
// (the title is forgotten with a new composer), in the order the rows come.
class ComposerWorkRows {
public:
    ComposerWorkRows(ViewBuildContext& b, int composerIndent, int workSlot)
        : m_b(b), m_indent(composerIndent), m_workSlot(workSlot) {}

    // Answers how many rows it added.
    int add(const QString& composer, const QString& title, const QString& identifier) {
        int added = 0;
        if (!m_composer || !SameText(*m_composer, composer)) {
            m_composer = composer;
            m_title.reset();
            m_b.add(composer, m_indent, ComposerKeys(composer));
            ++added;
            ++composers;
        }
        if (!m_title || !SameText(*m_title, title)) {
            m_title = title;
            m_b.add(WorkRowText(title, identifier), m_indent + 1, WorkKeys(composer, title),
                    m_workSlot);
            ++added;
            ++works;
        }
        return added;
    }

    int composers = 0;
    int works = 0;

private:
    ViewBuildContext& m_b;
    int m_indent;
    int m_workSlot;
    std::optional<QString> m_composer;
    std::optional<QString> m_title;
};

} // namespace views
