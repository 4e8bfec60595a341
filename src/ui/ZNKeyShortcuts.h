#pragma once

#include "vq_game_services/game_services.h"

// Key presses from a host that has keys (the desktop's number keys 1 to 4). Nothing in the game
// calls these; the host does.

// Does nothing: shortcuts act when the key is released.
void on_key_down(vq::game_services::KEYCODE code);
// With a level's HUD built: codes 0 to 2 select the star, the ray and the meteor as the HUD's
// buttons would (locked weapons stay locked); code 3 uses an armageddon. Other codes do nothing.
void on_key_up(vq::game_services::KEYCODE code);
