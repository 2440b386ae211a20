#include "app/AppOpsTickServices.h"

#include "doc/KZMDoc.h"
#include "track/Layout.h"
#include "trains/Trains.h"

void CAppOpsTickServices::ClearCarXMark(CKZMDoc& doc)
{
    doc.GetLayout().GetTrains().SetRedrawRequest(true);
    doc.TrainsChanged(false);
}

CAppOpsTickServices& AppOpsTickServices()
{
    static CAppOpsTickServices services;
    return services;
}
