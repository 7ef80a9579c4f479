#pragma once

// A GLUT window whose context stays current on the calling thread, with the
// camera of Pellmoor's reshape: Java pixel (0, 0) at world (0, 0), one world
// unit being half the window height, the near plane at world z = 1.
void openProbeView(int width, int height);
