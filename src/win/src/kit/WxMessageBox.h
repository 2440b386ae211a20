// The message-box service shown with real dialogs.
#pragma once

#include "MessageBox.h"

class CWxMessageBoxService : public IMessageBoxService {
public:
    MessageBoxAnswer Show(const MessageBoxRequest& request) override;
};
