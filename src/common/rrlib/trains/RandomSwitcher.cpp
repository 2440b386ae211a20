#include "trains/RandomSwitcher.h"

#include <algorithm>

#include "Services.h"
#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "trains/SpeedController.h"

RandomSwitcher::RandomSwitcher(Layout* layout, RandomSource random)
    : m_layout(layout), m_random(std::move(random)), m_startMs(GetTrainClock().NowMs())
{}

int RandomSwitcher::Step()
{
    if (!GetSettings().GetBool(SettingNo::RandomSwitch))
        return -1;
    const int number = PickSwitch();
    // A number the layout no longer has is passed over quietly.
    Jxn* jxn = number >= 0 ? m_layout->GetTracks().FindJxn(number) : nullptr;
    if (!jxn)
        return -1;
    jxn->ThrowSwitch();
    if (GetSettings().GetBool(SettingNo::OtherSounds))
        GetModelServices().PlayNamedSound("IDR_SWITCH_WAVE");
    jxn->InvalidateInView();
    return number;
}

int RandomSwitcher::PickSwitch()
{
    if (!m_layout)
        return -1;
    const int interval = GetSettings().GetInt(SettingNo::SecsBetweenSwitches);
    if (interval <= 0)
        return -1;
    const uint32_t now = GetTrainClock().NowMs();
    // Unsigned, so that a wrap of the tick count still gives the time passed.
    const uint32_t elapsedSecs = (now - m_startMs) / 1000u;
    if (elapsedSecs <= static_cast<uint32_t>(interval))
        return -1;

    const int count = m_layout->GetTracks().CountSwitches();
    const int pick = count >= 1 ? ChooseJunction(count) : -1;
    m_startMs = now;
    if (count < 2 || pick == -1)
        return pick;
    m_recent.push_back(pick);
    // With one switch fewer than the layout has, at least one switch always
    // stays free to be chosen.
    const int limit = std::min(GetSettings().GetInt(SettingNo::JxnSwitchQueueSize), count - 1);
    while (!m_recent.empty() && static_cast<int>(m_recent.size()) >= limit)
        m_recent.pop_front();
    return pick;
}

int RandomSwitcher::ChooseJunction(int switchCount)
{
    if (!m_layout || switchCount < 1)
        return -1;
    const std::vector<int> switches = SwitchNumbers();
    if (switches.empty())
        return -1;
    if (switchCount == 1)
        return m_layout->IsJxnOccupied(switches.front(), 0) ? -1 : switches.front();

    // Only the switches a draw can reach count; when none of them may be
    // thrown, drawing again would never end.
    const size_t reachable = std::min(switches.size(), static_cast<size_t>(switchCount));
    std::vector<bool> eligible(reachable);
    bool any = false;
    for (size_t i = 0; i < reachable; ++i) {
        eligible[i] = !IsRecent(switches[i]) && !m_layout->IsJxnOccupied(switches[i], 0);
        any = any || eligible[i];
    }
    if (!any)
        return -1;
    for (;;) {
        // k reaches switchCount only for the highest draw, which finds no switch.
        const int64_t k = static_cast<int64_t>(Draw()) * switchCount / RAND15_MAX;
        if (k >= static_cast<int64_t>(reachable))
            return -1;
        if (eligible[static_cast<size_t>(k)])
            return switches[static_cast<size_t>(k)];
    }
}

bool RandomSwitcher::IsRecent(int jxnNumber) const
{
    return std::find(m_recent.begin(), m_recent.end(), jxnNumber) != m_recent.end();
}

std::vector<int> RandomSwitcher::SwitchNumbers() const
{
    std::vector<int> out;
    for (CObj* obj : m_layout->GetTracks().GetJxnList().Items())
        if (const Jxn* j = AsJxn(obj); j && j->GetLinkCount() >= 3 && !(j->flags & RRF_DEFUNCT))
            out.push_back(j->id);
    return out;
}

int RandomSwitcher::Draw() const
{
    const int r = m_random ? m_random() : Rand15();
    return std::clamp(r, 0, RAND15_MAX);
}
