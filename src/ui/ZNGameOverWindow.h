#pragma once

#include "ui/ZNWindow.h"

#include <string>
#include <vector>

namespace engine {
class MenuItem;
class Ref;
}

// The end of a game: the best score and this level's score, the stock that carries over, sharing,
// the achievements and restart. It has no close button; restart is the only way on. A score that matches or beats
// the best goes to the leaderboard when the window is made.
class ZNGameOverWindow : public ZNWindow {
 public:
  static ZNGameOverWindow* create();
  bool init() override;

  // Tags 0, 1, 2 share on Facebook, Twitter, by e-mail (when the host can send one); tag 4
  // restarts with a new level; tag 6 opens the achievements window over this one. Only the window
  // with focus answers.
  void btnOnPress(engine::Ref* sender);

  // The message shared and mailed, with the best score.
  static std::string shareText();

 protected:
  ZNGameOverWindow() : ZNWindow(KIND_ANY) {}

 private:
  void addScores();
  // The share buttons join `items` in the window's one menu.
  void addShareButtons(std::vector<engine::MenuItem*> items);
  void addStockColumn();
  void addStockLine(const char* icon, float top, const std::string& text);
};
