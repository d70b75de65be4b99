#pragma once
// The one live implementation of a service interface, held weakly: it reads as none as soon as the
// engine object that implements it is destroyed, whether or not it cleared itself on the way out.

#include <type_traits>

#include "platform/engine/object.h"

namespace redoubt::detail {

template <class Service>
class ServiceSlot {
 public:
  /// The registered service while its object lives, else null.
  Service* get() const { return owner_ ? service_ : nullptr; }

  /// `impl` is an engine object (a component) that implements `Service`.
  template <class Impl>
  void Set(Impl* impl) {
    static_assert(std::is_base_of_v<Object, Impl> && std::is_base_of_v<Service, Impl>,
                  "the current service is an engine object that implements the service");
    owner_ = Ref<Object>(static_cast<Object*>(impl));
    service_ = impl ? static_cast<Service*>(impl) : nullptr;
  }

  /// Forgets `service` when it is the current one; another service stays current.
  void Clear(const Service* service) {
    if (service && service == service_) {
      owner_.reset();
      service_ = nullptr;
    }
  }

 private:
  Ref<Object> owner_;
  Service* service_ = nullptr;
};

}  // namespace redoubt::detail
