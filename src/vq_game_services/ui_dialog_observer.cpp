/*
 * Withdraws a dying observer from the slot that holds its pointer.
 */
#include "vq_game_services/ui_dialog_observer.h"

#include "vq_game_services/dialog_slot.h"

namespace vq::game_services {

ui_dialog_observer::~ui_dialog_observer() { dialog_slot::shared().forget(this); }

}  // namespace vq::game_services
