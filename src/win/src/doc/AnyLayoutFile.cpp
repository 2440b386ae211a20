#include "doc/AnyLayoutFile.h"

#include "kit/ServiceSlot.h"

namespace {

ServiceSlot<ImportServices> g_services;

} // namespace

ImportServices& GetImportServices()
{
    return g_services.Get();
}

ImportServices* SetImportServices(ImportServices* services)
{
    return g_services.Set(services);
}
