// The forwarding rule of the host services: the core service is looked up in the core's
// registry at each call and answers; without it the operation answers its failure value.
#pragma once

template <class Service, class Call, class Result>
Result tqForward(Service* service, Call call, Result failure) {
  return service ? call(*service) : failure;
}
