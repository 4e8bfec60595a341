#pragma once

namespace vq::game_services {

// Receives the answer of a yes/no dialog opened with open_yes_no_dialog(). An observer that is
// destroyed while its dialog is still open is forgotten, so a late answer never reaches it.
class ui_dialog_observer {
 public:
  virtual ~ui_dialog_observer();

  // `answer` 1 is the accepting choice; the host defines the others.
  virtual void ui_on_yes_no_dialog(unsigned dialog, int answer) = 0;
};

}  // namespace vq::game_services
