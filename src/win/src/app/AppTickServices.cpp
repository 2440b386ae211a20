/*
 * Requests a redraw of the layout's trains before telling the document, and supplies the one
 * services object.
 */
#include "app/AppTickServices.h"

#include "doc/KZMDoc.h"
#include "track/Layout.h"
#include "trains/Trains.h"

void CAppTickServices::ClearCarXMark(CKZMDoc& doc)
{
    doc.GetLayout().GetTrains().SetRedrawRequest(true);
    doc.TrainsChanged(false);
}

CAppTickServices& AppTickServices()
{
    static CAppTickServices services;
    return services;
}
