/*
 * Gives the import code a new file reader, owned by the caller, on each request.
 */
#include "app/AppImportServices.h"

#include "modules/AnyLayoutFile.h"

std::unique_ptr<SectLayout> CAppImportServices::NewAnyLayoutFile()
{
    return std::make_unique<AnyLayoutFile>();
}

CAppImportServices& AppImportServices()
{
    static CAppImportServices services;
    return services;
}
