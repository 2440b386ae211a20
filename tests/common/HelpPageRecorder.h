// Records the help pages the program asks the application to show, in
// place of the help viewer, for as long as it lives.
#pragma once

#include <vector>

#include "app/AppWindowServices.h"

struct HelpPageRecorder : AppWindowServices {
    HelpPageRecorder() : previous(SetAppWindowServices(this)) {}
    ~HelpPageRecorder() override { SetAppWindowServices(previous); }
    bool ShowHelpPage(int topic) override
    {
        topics.push_back(topic);
        return true;
    }
    AppWindowServices* previous;
    std::vector<int> topics;
};
