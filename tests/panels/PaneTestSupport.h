// What the pane tests share: the keys that reach the layout view.
#pragma once

#include <vector>

#include "view/ViewServices.h"

namespace panetest {

// Records every key the layout view hands on as released, in its numbers.
struct ViewKeyRecorder : ViewServices {
    ViewKeyRecorder() : previous(SetViewServices(this)) {}
    ~ViewKeyRecorder() override { SetViewServices(previous); }
    void SetLastKey(int key) override { keys.push_back(key); }
    std::vector<int> keys;
    ViewServices* previous;
};

} // namespace panetest
