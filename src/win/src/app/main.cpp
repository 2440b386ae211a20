/*
 * Generates the program's entry point, which creates and runs the application object.
 */
#include "app/KZMApp.h"

wxIMPLEMENT_APP(CKZMApp);
