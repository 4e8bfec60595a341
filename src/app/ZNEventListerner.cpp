/*
 * Keeps both ends of a registration in step: listenTo() enters it at the dispatcher, which reports
 * it back through addDispatcher(), and the destructor walks those records to erase each entry.
 */
#include "app/ZNEventListerner.h"

ZNEventListerner::~ZNEventListerner() {
  for (const DispatcherRecord& record : _dispatchers) {
    record.dispatcher->removeListener({record.name, this, &ZNEventListerner::onEvent});
  }
}

void ZNEventListerner::onEvent(const std::string& name) { handleEvent(name); }

void ZNEventListerner::addDispatcher(const std::string& name, ZNEventDispatcher* dispatcher) {
  _dispatchers.push_back({name, dispatcher});
}

void ZNEventListerner::listenTo(ZNEventDispatcher* dispatcher, const std::string& name) {
  dispatcher->addListener({name, this, &ZNEventListerner::onEvent});
}
