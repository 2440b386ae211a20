#include "ops/CarReportMgr.h"

#include "trains/Car.h"

CObj* CarReport::GetModelObject() const
{
    return car;
}

CarReportMgr::CarReportMgr(Layout* owner) : m_owner(owner)
{
    for (const char* c : {"Car", "Type", "Location", "Load", "Dest"})
        AddColumn(c, 60, COLDEF_NO_XML, nullptr, CString());
}
