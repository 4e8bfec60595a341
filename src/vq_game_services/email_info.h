#pragma once

#include <string>
#include <vector>

namespace vq::game_services {

// A message for the host's e-mail composer. The game fills only the subject and the body.
struct email_info {
  std::string lead_text;  // put before the body by hosts that support it
  std::string subject;
  std::string body;
  std::vector<std::string> recipients;
  std::string image_path;  // a picture to attach; empty for none
};

}  // namespace vq::game_services
