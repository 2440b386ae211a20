// The application's answers to the model's requests. Only what the shell
// can do so far is answered; the rest keeps the do-nothing defaults.
#pragma once

#include <memory>

#include <wx/timer.h>

#include "foundation/ModelServices.h"

class CKZMApp;

class CAppModelServices : public ModelServices {
public:
    explicit CAppModelServices(CKZMApp& app) : m_app(app) {}

    // Queued to the user-interface thread; nothing happens once the main
    // window is gone.
    void CloseMainWindow() override;
    // Command 271 to the main window: the panels show the switch crossed.
    void OnSwitchCrossed(int jxnNumber) override;
    // The collection manager's collection of that name, by its own name.
    CString FindCarCollection(const CString& name) override;
    // A one-shot timer with id 2 whose end stops the horn.
    int StartHornTimer(int milliseconds) override;
    void KillHornTimer(int id) override;
    // Through the sound manager: a train's file and the built-in train
    // sounds loop on the train's channels until StopSound; event sounds
    // play once at full volume; layout sounds loop on the layout channel.
    void PlaySoundFile(const CString& path) override;
    void StopSound() override;
    void PlayNamedSound(const CString& name) override;
    void PlayLayoutSoundFile(const CString& path) override;
    void StopLayoutSound() override;

private:
    CKZMApp& m_app;
    std::unique_ptr<wxTimer> m_hornTimer;
};
