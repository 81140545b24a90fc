// The program's entry point: the toolkit's main function with the application object.
#include "app/KestravonApp.h"

wxIMPLEMENT_APP(KestravonApp);
