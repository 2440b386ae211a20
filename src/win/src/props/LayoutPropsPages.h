// The "Layout" and "Advanced" pages of the "Layout Properties" sheet: the
// layout's own values. They contribute the layout part of the value set.
#pragma once

#include "props/PropsSheet.h"

class CLayoutPropsPage : public CPropsPage {
public:
    CLayoutPropsPage() : CPropsPage(204, 7) {}
};

class CAdvLayoutPropsPage : public CPropsPage {
public:
    CAdvLayoutPropsPage() : CPropsPage(1518, 52) {}
};
