// The operations windows as the application plugs them in: the award that
// the car monitor opens, and the waybill window the frame makes.
// Registered at start-up over the do-nothing defaults.
#pragma once

class CKZMDoc;
class wxWindow;

void RegisterOpsWindowServices();
void ReleaseOpsWindowServices();

// The operations engine moves the routed cars of a layout with operations data on.
void AdvanceRoutedCarsOf(CKZMDoc& doc);

// The waybill window under the parent, made hidden; null without its template.
wxWindow* MakeWaybillWindow(wxWindow* parent);
