// The Clock, Schedule and Trains panes as the application plugs them in:
// the main frame makes them, and the tick, the run commands, the train
// operations, the panels' manager and the views reach them through their
// services (the overrides are defined in AppPaneServices.cpp).
#pragma once

class CMainFrame;
class ClockBar;
class SchedCtrlBar;
class TrainTreeBar;
class wxWindow;

// The pane of that id (ID_PANE_CLOCK, ID_PANE_SCHEDULE, ID_PANE_TRAINS)
// made for the frame; null for another id.
wxWindow* MakeRunningPane(CMainFrame& frame, int id);

// The main frame's panes; null without a frame.
ClockBar* GetFrameClockBar();
SchedCtrlBar* GetFrameScheduleBar();
TrainTreeBar* GetFrameTrainTree();
