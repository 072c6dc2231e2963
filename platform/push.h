// The push notification service: the device token the backend addresses this device by,
// the payloads that arrived since they were last taken, and a callback for one arriving
// while the application runs. No layer ever logs the device token. Application thread
// only: the host calls the arrival callback on the application thread, never from
// inside a call of the application.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zt::host {

class Push {
 public:
  virtual ~Push() = default;
  // Nothing when the device has no token.
  virtual std::optional<std::string> deviceToken() const = 0;
  // The payloads (JSON texts) that arrived and were not taken yet, oldest first. Each is
  // handed over once: a second call gives only what arrived in between.
  virtual std::vector<std::string> takePending() = 0;
  // Called when a payload arrives while the application runs, with whether the user
  // opened it from the system's notification list; the payload is then pending. An
  // empty function is not called.
  virtual void setArrivalCallback(std::function<void(bool openedByUser)> callback) = 0;
};

}  // namespace zt::host
