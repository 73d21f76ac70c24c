#pragma once
// Stand-in until the object-parameter registry lands: the start-up chain only
// creates it and asks it to load its definitions.
struct ObjectParameters {
  void LoadObjectParams() {}
};
