#pragma once
// Damage as a failing disk leaves it, for the tests of the repair.

#include <QString>

namespace vtest {

// Overwrites the whole root page of the SQLite index physicalName ("Labels__PrimaryKey")
// in the closed database at path with garbage, leaving every table page as it was.
// Answers false when the index is not in the file or the page cannot be written.
bool DamageIndexPage(const QString& path, const QString& physicalName);

} // namespace vtest
