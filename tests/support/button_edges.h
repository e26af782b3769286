// The mouse button messages that turn one frame's buttons into the next: the buttons whose state
// differs, in button order, each with whether it went down. Shared by the test input drivers.
#pragma once
#include <vector>

struct ButtonEdge {
  int button;  // 0 left, 1 right, 2 middle
  bool down;
};

// Taken from the bits that changed rather than by comparing the two states bit by bit: g++ 12 at -O2
// and above folds that comparison wrongly and loses the press of a button.
inline std::vector<ButtonEdge> ButtonEdges(int before, int now) {
  std::vector<ButtonEdge> edges;
  const int changed = before ^ now;
  for (int b = 0; b < 3; ++b)
    if (changed >> b & 1) edges.push_back({b, (now >> b & 1) != 0});
  return edges;
}
