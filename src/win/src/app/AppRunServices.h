// What the layout's run commands ask of the main frame that the shell can
// answer: the map repaint and the status counts, as the frame's messages,
// the change notice on to the open Preferences sheet, and the engine of the
// current train sequence.
#pragma once

#include "doc/RunCommands.h"

class CAppRunServices : public RunCommandServices {
public:
    // The main frame's heartbeat and car-mark timers.
    void StopHeartbeat() override;
    void StartHeartbeat() override;
    void RestartCarMarkTimer(int milliseconds) override;
    // Message 33659 with 2 to the frame: the Map pane rebuilds its picture.
    void NotifyMapViewBar() override;
    // Message 33344 to the frame: the car monitor, the map and the counts.
    void UpdateCarMonitor() override;
    // The panels show the train, or are drawn again.
    void SetPanelsTrain(Train* train) override;
    void RedrawControlPanels() override;
    // The car inventory bar follows the layout's selection by type.
    // The active layout's "Layout Properties" sheet shows the current objects.
    void RefreshPropertiesSheet(bool fromDocument = true) override;
    void SelectCarBarType(const CString& typeName) override;
    void RedrawCarBar() override;
    // The load chooser open and shown over the layout's first view.
    void ShowLoadsChooserCarType(CKZMDoc& doc) override;
    // Command 188 on to the active page of the open Preferences sheet.
    void ForwardLayoutDataChanged() override;
    // The engine of the layout's current train sequence.
    CString GetActiveEngineLabel(Layout& layout) override;

    // The Clock and Trains panes (AppPaneServices.cpp).
    void RedrawClockBar() override;
    bool IsTrainTreeVisible() override;
    void RebuildTrainTree(bool forgetLayout) override;
    // Every visible script editor of the layout shows its current statement.
    void ShowScriptEditorStatements(Layout& layout) override;
    // The Loco View pane and its controls dialog (AppLocoView.cpp).
    void ToggleLocoViewControls() override;
    void AttachLocoView(CKZMDoc* doc) override;
    bool ResetLocoViewControls(CString& formatted) override;
    void RereadLocoViewControls() override;
    // The Paint Shop of the active layout.
    WindowState GetPaintShopState() override;
    void SetPaintShopCar(Car* car) override;
    void ShowPaintShop(bool show) override;
    void CreatePaintShop(CKZMView& view, Car* car) override;
};
