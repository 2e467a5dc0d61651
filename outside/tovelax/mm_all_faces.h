// An API object that is every sub-object itself: each of IMMAPI's accessors
// answers the object, seen as that face. The library's API object and the
// test stand-in for the library both take this shape.
#pragma once

#include "outside/tovelax/tovelax_api.h"

namespace tovelax {

class MMAllFaces : public IMMAPI,
                   public IMMSource,
                   public IMMTransport,
                   public IMMInfo,
                   public IMMNavControl,
                   public IMMVideoWindow,
                   public IMMDecoder,
                   public IMMEventQueue,
                   public IMMTrackControl {
 public:
  IMMSource* Source() final { return this; }
  IMMTransport* Transport() final { return this; }
  IMMInfo* Info() final { return this; }
  IMMNavControl* NavControl() final { return this; }
  IMMVideoWindow* VideoWindow() final { return this; }
  IMMDecoder* Decoder() final { return this; }
  IMMEventQueue* Events() final { return this; }
  IMMTrackControl* TrackControl() final { return this; }

 protected:
  MMAllFaces() = default;
  ~MMAllFaces() = default;
};

}  // namespace tovelax
