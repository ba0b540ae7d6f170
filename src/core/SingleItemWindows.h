#pragma once
// Opening a single-item window from the Views browser: the refusals every kind shares (four
// windows open already, the item shown in another window, the item no longer stored, no
// free slot or open-item entry), then the claims (the open-item entry, a slot, the count),
// the request the window's load reads, and the window made through the factory of its kind.
// When no window comes into being the claims are given back; a window once made gives them
// back itself when it unloads.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

#include "core/SharedState.h"
#include "platform/db/Database.h"

class QWidget;

// One kind of single-item window: its shared state and the texts of its refusals.
struct SingleItemKind {
    const char* stem; // the window-list key's stem, also the factory's key
    int16_t limit;    // g_iWorkSlots / g_iRecordingSlots
    int16_t& count;
    std::array<int16_t, 6>& slotFlags;
    int16_t& handedSlot;
    std::array<QPointer<QWidget>, 11>& instances;
    OpenRequest& request;
    vdb::Recordset& table; // sought on PrimaryKey by the two keys
    QStringList limitLines;
    QStringList duplicateLines;
    QStringList notFoundLines;
    bool (*isOpen)(const QString&, const QString&);
    bool (*claim)(const QString&, const QString&);
    bool (*release)(const QString&, const QString&);
};

// Opens the window of the item (key1, key2) after the refusals, each with its box. Answers
// the window, or nullptr when none came into being.
QWidget* OpenSingleItemWindow(const SingleItemKind& kind, const QString& key1, const QString& key2);
