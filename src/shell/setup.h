#pragma once
#include <QString>

class Tmodule;

// Preparing a desktop: the settings file's database section, the schema, the officer in charge.
namespace Setup {

// Creates the officer in charge (role 0) unless the database already has one. Returns false
// when one exists. The password is stored as a hash.
bool createOfficer(Tmodule& module, const QString& id, const QString& name, const QString& password,
                   const QString& tel = QString());

// The name and telephone the staff box of a certified copy prints for this login id; an empty
// value leaves the stored one. Returns false when no member has the id.
bool setMemberContact(Tmodule& module, const QString& id, const QString& name, const QString& tel);

bool hasOfficer(Tmodule& module);

// Fills the empty reference tables with the demo county's townships, villages, land categories,
// survey kinds and land-register classification.
void addDemoReferenceData(Tmodule& module);

// The demo program folder: an archive and a restore folder for every kind under AppDir, set in
// the settings where the folder is empty or not set yet, and a few scanned land-register pages to register.
void prepareDemoFolders(const QString& appDir);

} // namespace Setup
