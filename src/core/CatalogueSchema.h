#pragma once
// The catalogue's tables, fields, indexes and integrity rules, and the making of a new empty
// catalogue file. The program itself never makes one: only the catalogue tool does.

#include <QString>
#include <QStringList>

// The DDL of the whole catalogue: twenty tables with their indexes.
QString CatalogueSchemaDdl();

// The twenty table names, in the order the schema declares them.
QStringList CatalogueTableNames();

// Makes an empty catalogue at path: the schema, and DBVersion's one row with VersionNumber 1
// and LastCompactSize the new file's length. Refuses an existing file. On failure answers
// false with the reason in *error (when given) and leaves no file behind.
bool CreateCatalogue(const QString& path, QString* error);
