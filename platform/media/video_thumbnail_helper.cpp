// The helper program behind plat::media::VideoThumbnailProcess: reads
// thumbnail requests on its standard input and answers each on its standard
// output, at the lowest priority, until its input ends.
#include <sys/resource.h>
#include <unistd.h>

#include "platform/media/video_thumbnail_process.h"

int main() {
  ::setpriority(PRIO_PROCESS, 0, 19);
  // FFmpeg is loaded before the first request, while nobody waits for it.
  plat::media::ExtractVideoThumbnail(std::string(), nullptr);
  return plat::media::ServeVideoThumbnails(STDIN_FILENO, STDOUT_FILENO);
}
