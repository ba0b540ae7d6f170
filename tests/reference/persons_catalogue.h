#pragma once
// The open catalogue of the composer and artist tests, with helpers that add a person to
// the table and to its name cache alike.

#include <QString>

#include "support/OpenCatalogueFixture.h"

namespace persons_test {

using vtest::Row;

class PersonsCatalogue : public vtest::OpenCatalogueFixture {
protected:
    void addComposer(const QString& name) {
        insert("Composers", {{"ComposerName", name}});
        ComposerNames << name;
    }
    void addArtist(const QString& name) {
        insert("Artists", {{"ArtistName", name}});
        ArtistNames << name;
    }
};

} // namespace persons_test
