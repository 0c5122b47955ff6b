#include "host/viewer/message_hub.h"

#include <algorithm>

namespace qvz3d::viewer {

bool MessageHub::subscribe(QVZ3D::ListenerSubscription* subscription) {
  if (!subscription) return false;
  if (std::find(subscriptions_.begin(), subscriptions_.end(), subscription) == subscriptions_.end())
    subscriptions_.push_back(subscription);
  return true;
}

bool MessageHub::unsubscribe(QVZ3D::ListenerSubscription* subscription) {
  const auto it = std::find(subscriptions_.begin(), subscriptions_.end(), subscription);
  if (it == subscriptions_.end()) return false;
  subscriptions_.erase(it);
  return true;
}

void MessageHub::dropIf(const std::function<bool(const QVZ3D::ListenerSubscription&)>& predicate) {
  std::erase_if(subscriptions_, [&](const QVZ3D::ListenerSubscription* s) { return predicate(*s); });
}

int MessageHub::deliver(uint32_t code, const char* commandText) {
  QVZ3D::HostMessage message;
  message.code = code;
  message.commandText = commandText;
  // A listener may subscribe or unsubscribe while it handles a message: walk a copy, and skip
  // a record that is no longer subscribed by the time its turn comes.
  const std::vector<QVZ3D::ListenerSubscription*> receivers = subscriptions_;
  int delivered = 0;
  for (QVZ3D::ListenerSubscription* subscription : receivers) {
    if (std::find(subscriptions_.begin(), subscriptions_.end(), subscription) == subscriptions_.end())
      continue;
    if (!subscription->sink) continue;
    subscription->sink->HandleMessage(&message, nullptr);
    ++delivered;
  }
  return delivered;
}

}  // namespace qvz3d::viewer
