/*
 * Gives the model the catalog's GetString as its text lookup.
 */
#include "app/CatalogTextLookup.h"

#include "model/ModelHooks.h"
#include "ui/Catalog.h"

void RegisterCatalogTextLookup()
{
    SetTextLookupHook(&GetString);
}
