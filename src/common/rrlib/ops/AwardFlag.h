// The program's one switch that holds back the switchlist award dialog:
// the engine's batch steps (completing a switchlist, preparing a layout)
// set it while they move cars, so that the car monitor opens no award for
// cars the step itself spotted. Read and written on the UI thread only.
#pragma once

extern bool SuppressAwardDialog;

// Sets the switch for its lifetime and gives it back its earlier value on
// every way out, an exception included.
class SuppressAwardDialogScope {
public:
    SuppressAwardDialogScope() : m_previous(SuppressAwardDialog) { SuppressAwardDialog = true; }
    ~SuppressAwardDialogScope() { SuppressAwardDialog = m_previous; }
    SuppressAwardDialogScope(const SuppressAwardDialogScope&) = delete;
    SuppressAwardDialogScope& operator=(const SuppressAwardDialogScope&) = delete;

private:
    bool m_previous;
};
