#pragma once
// The shell's wiring of the layers: the calls the game makes upward, filled
// in from the layers that answer them, and the save sections with their
// owners.

struct Shell {
  // Every call of Upcalls set, and the seven save sections registered.
  static void ConnectLayers();
};
