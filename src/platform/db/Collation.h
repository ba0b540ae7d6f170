#pragma once
// The catalogue's text collation as SQLite sees it. Every text column of the catalogue is
// declared with it, so each connection that opens a catalogue file must register it first.

struct sqlite3;

namespace vdb {

inline constexpr const char* kCatalogueCollation = "CATALOGUE";

// Registers compareText under kCatalogueCollation on the connection; answers the SQLite code.
int registerCatalogueCollation(sqlite3* db);

} // namespace vdb
