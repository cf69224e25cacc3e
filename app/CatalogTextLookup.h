#pragma once

// Lets the model (object type names) fetch its texts through the catalog's
// GetString (ui/Catalog.h). Called once at start-up.
void RegisterCatalogTextLookup();
