#pragma once
// The main window's way into the satellite catalogue dialogs: the menu command of the satellite
// database, the setting button that opens the same dialog, and what the dialog asks of the window.
class KestravonFrame;

void InstallCatalogueCommands(KestravonFrame& frame);

// Runs the satellite database dialog modally at its saved position and size.
void ShowSatelliteDatabaseDialog(KestravonFrame& frame);
