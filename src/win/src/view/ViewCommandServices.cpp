#include "view/ViewCommandServices.h"

namespace {

ViewCommandServices g_default;
ViewCommandServices* g_services = nullptr;

} // namespace

ViewCommandServices& GetViewCommandServices()
{
    return g_services ? *g_services : g_default;
}

ViewCommandServices* SetViewCommandServices(ViewCommandServices* services)
{
    ViewCommandServices* old = g_services;
    g_services = services;
    return old;
}
