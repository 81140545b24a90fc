#pragma once
// The windowing layer of the 3-D views: Coin3D scene graphs shown in wxWidgets windows through an OpenGL
// canvas (SoWinRenderArea). SoWin itself starts the scene library and keeps its sensor queues running from
// the toolkit's event loop, so timer, idle and delayed sensors (scene redraws, animations) fire without a
// loop of their own.

class SoWin {
 public:
  // Initialises the scene database, the node kits and the interaction classes, and hooks the sensor
  // queues to the running wx application. Call it on the GUI thread once the application object exists;
  // calls after the first do nothing. The names are accepted for the callers' sake and not used.
  static void init(const char* appName, const char* className = "SoWin");
};
