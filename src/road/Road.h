#pragma once
// Stand-in until the road model lands: the start-up chain only creates the
// road and calls its InitOnce.
class Road {
 public:
  void InitOnce() {}
};
