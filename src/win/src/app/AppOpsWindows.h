// The operations windows as the application plugs them in: the waybill
// window for the layout's commands and the award that the car monitor opens.
// Registered at start-up over the do-nothing defaults.
#pragma once

class wxWindow;

void RegisterOpsWindowServices();
void ReleaseOpsWindowServices();

// The waybill window under the parent, made hidden; null without its template.
wxWindow* MakeWaybillWindow(wxWindow* parent);
