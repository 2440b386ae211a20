// Stand-in for the hover highlight until it is merged: this file goes then.
#include "view/tools/Tool.h"

void Tool::UpdateHoverAt(int /*keyFlags*/, bool /*force*/) {}

void Tool::UpdateHover(const CPoint& /*point*/, int /*kindMask*/, uint32_t /*colour*/) {}

void Tool::ShowHoverTip(const CString& /*text*/, CKZMView& /*view*/) {}
