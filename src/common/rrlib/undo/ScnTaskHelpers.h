// Small pieces the scenery tasks share.
#pragma once

#include <vector>

class Layout;
class ScnObj;

// Takes the object out of the layout's scenery list and its number set,
// deleting nothing.
void TakeScnObjOut(Layout* layout, ScnObj* obj);
// The selected objects of the scenery list (not of groups), in list order.
std::vector<ScnObj*> SelectedScenery(const Layout& layout);
