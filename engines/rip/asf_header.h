// The ASF writer's header, mended once the file is complete: the writer
// counts fewer header objects than it writes (the extended content
// description with the album and track number, and the header extension
// after it), and readers that trust the count (TagLib among them) never see
// those.
#pragma once

#include <string>

namespace rip {

// Sets the header object's count to the objects its size holds, when they
// lie end to end; false when the file is no ASF file or its header is not
// whole (it is then left as it is).
bool RepairAsfHeaderObjectCount(const std::string& path);

}  // namespace rip
