// Video thumbnails made in a helper program ("videothumb", beside the
// program's libraries): FFmpeg and the ninety-odd libraries it brings are
// mapped in the helper, never in the program, and a file that brings the
// decoder down ends only the helper. One VideoThumbnailProcess is one
// helper: started by Start or with the first picture asked of it, kept for
// the pictures after it, ended with the object. It runs at the lowest
// priority. Not thread-safe: one thread uses a helper at a time.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/video_thumbnail.h"

namespace plat::media {

// The helper program's file name.
inline constexpr const char* kVideoThumbnailHelper = "videothumb";

class VideoThumbnailProcess {
 public:
  VideoThumbnailProcess() = default;
  ~VideoThumbnailProcess();
  VideoThumbnailProcess(const VideoThumbnailProcess&) = delete;
  VideoThumbnailProcess& operator=(const VideoThumbnailProcess&) = delete;

  // Starts the helper when none runs; false, with the reason, when it cannot.
  bool Start(std::string* reason = nullptr);
  bool Running() const { return pid_ > 0; }
  // The helper's process id, -1 while none runs.
  pid_t ProcessId() const { return pid_; }

  // Sends the request for `path` (starting the helper when none runs); false,
  // with the reason, when the helper cannot take it. One request at a time.
  bool Begin(const std::string& path, const VideoThumbnailLimits& limits = {}, std::string* reason = nullptr);
  bool Busy() const { return busy_; }
  // The descriptor to wait on (readable) while Busy; -1 otherwise.
  int ReplyDescriptor() const { return busy_ ? socket_ : -1; }

  enum class Reply { kPending, kPicture, kFailed };
  // Reads what has come of the reply without waiting: kPending until it is
  // whole, then kPicture with the picture in `picture` or kFailed with the
  // reason. A helper that ended or answered nonsense is ended (kFailed); the
  // next Begin starts another.
  Reply Read(std::optional<Surface>& picture, std::string* reason = nullptr);
  // Gives up the running request at once by ending the helper.
  void Abandon();

  // Begin, then waits for the reply; setting `stop` (may be null) from
  // another thread gives the request up within a twentieth of a second.
  std::optional<Surface> Extract(const std::string& path, const std::atomic<bool>* stop, std::string* reason = nullptr,
                                 const VideoThumbnailLimits& limits = {});

 private:
  void End(bool kill);

  pid_t pid_ = -1;
  int socket_ = -1;  // the helper's standard input and output
  bool busy_ = false;
  VideoThumbnailLimits limits_;
  std::vector<unsigned char> received_;
};

// The helper program's side: answers the requests read from `in` on `out`
// until `in` ends. Returns the exit status.
int ServeVideoThumbnails(int in, int out);

}  // namespace plat::media
