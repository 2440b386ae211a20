/*
 * Keeps the one slot of import services that the two functions read and replace.
 */
#include "doc/AnyLayoutFile.h"

#include "kit/ServiceSlot.h"

namespace {

ServiceSlot<ImportServices> g_importServices;

} // namespace

ImportServices& GetImportServices()
{
    return g_importServices.Get();
}

ImportServices* SetImportServices(ImportServices* services)
{
    return g_importServices.Set(services);
}
