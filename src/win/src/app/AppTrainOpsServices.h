// The application's answers to the document's train operations: the horn
// through the sound manager and the run of every layout through the
// application's Stop All, Start All and Rewind All. The panels, the train
// tree, the property sheet and the recorder keep their do-nothing defaults
// until their parts exist.
#pragma once

#include "doc/TrainOpsServices.h"

class CAppTrainOpsServices : public TrainOpsServices {
public:
    void PlayTrainSound(int hornType, const CString& hornPath) override;
    void StopAll() override;
    void StartAll() override;
    void RewindAll() override;
    void UpdateRecordButton() override;
};

// The one object the application registers.
CAppTrainOpsServices& AppTrainOpsServices();
