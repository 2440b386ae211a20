#include "view/ViewServices.h"

namespace {

ViewServices g_default;
ViewServices* g_services = nullptr;

} // namespace

ViewServices& GetViewServices()
{
    return g_services ? *g_services : g_default;
}

ViewServices* SetViewServices(ViewServices* services)
{
    ViewServices* old = g_services;
    g_services = services;
    return old;
}
