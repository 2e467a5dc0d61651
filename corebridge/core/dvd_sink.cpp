/*
 * Sends DVD events to the Video module's sink while Video is active; otherwise, including without
 * configuration, to the Movie one.
 */
#include "corebridge/core/dvd_sink.h"

#include "corebridge/core/config.h"
#include "corebridge/core/ui_system_object.h"

IDvdEventSink* CDvdSink::Target() const {
  switch (owner_.m_pConfig ? owner_.m_pConfig->m_nActiveModule : MODULE_NONE) {
    case MODULE_VIDEO: return owner_.VideoDvdEventSink();
    default: return owner_.MovieDvdEventSink();
  }
}
