#pragma once
// Subscriptions of plug-in listeners and the delivery of host messages to them.

#include <qvz3d/listener.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace qvz3d::viewer {

class MessageHub {
 public:
  /** Adds the record (kept by address); the same record twice is one receiver. */
  bool subscribe(QVZ3D::ListenerSubscription* subscription);
  /** Removes the record; false when it was not subscribed. */
  bool unsubscribe(QVZ3D::ListenerSubscription* subscription);
  /** Drops every subscription the predicate names (e.g. those of a module about to go). */
  void dropIf(const std::function<bool(const QVZ3D::ListenerSubscription&)>& predicate);
  /** Delivers one message to every receiver subscribed now; returns how many got it. */
  int deliver(uint32_t code, const char* commandText = nullptr);
  std::size_t size() const { return subscriptions_.size(); }

 private:
  std::vector<QVZ3D::ListenerSubscription*> subscriptions_;
};

}  // namespace qvz3d::viewer
