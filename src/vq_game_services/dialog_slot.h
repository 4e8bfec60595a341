#pragma once

namespace vq::game_services {

class ui_dialog_observer;

// The one yes/no dialog that may be open at a time: its number and who gets the answer.
// Only the layer uses it; the host answers through on_yes_no_dialog_answered().
class dialog_slot {
 public:
  static dialog_slot& shared();

  bool is_open() const { return _open; }
  // Takes the slot; false when a dialog is already open.
  bool open(unsigned dialog, ui_dialog_observer* observer);
  // Frees the slot, then hands the answer to the observer (so it may open the next dialog).
  // Without an open dialog the answer is dropped.
  void answer(int answer);
  // The observer is going away: its dialog stays open, but its answer will reach nobody.
  void forget(const ui_dialog_observer* observer);
  void clear();

 private:
  bool _open = false;
  unsigned _dialog = 0;
  ui_dialog_observer* _observer = nullptr;
};

}  // namespace vq::game_services
