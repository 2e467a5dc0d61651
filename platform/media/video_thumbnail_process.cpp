/*
 * Runs thumbnail extraction in a separate helper process and talks to it over a Unix socket with a
 * small binary protocol. VideoThumbnailProcess spawns the helper lazily, sends one request in
 * Begin, and collects the reply piece by piece in Read, keeping partial bytes in received_.
 * Extract wraps these in a blocking call that can be stopped. Only one request is outstanding at a
 * time, tracked by busy_; a malformed or cut-off reply kills the helper, so the next Begin starts
 * a new one. ServeVideoThumbnails is the helper's loop at the other end.
 */
#include "platform/media/video_thumbnail_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/sys/program_module.h"

extern char** environ;

namespace plat::media {
namespace {

// The request: path length (u32), path, largest width and height (i32 each),
// time budget in ms (i32). The reply: 1, width and height (i32 each), then
// width x height BGRA pixels; or 0, the reason's length (u32), the reason.
constexpr std::uint32_t kLongestPath = 64 * 1024;
// Bounds a failure reason on both sides: the helper truncates its reason to this length, and Read
// rejects any longer length as malformed.
constexpr std::uint32_t kLongestReason = 4096;
constexpr int kLargestSide = 4096;
// The longest time Extract sleeps in poll between checks of its stop flag.
constexpr int kStopPollMs = 50;
// How long an idle helper gets to end by itself once its input is closed;
// one that takes longer (a loaded machine, a checking build's exit) is
// killed, so it never holds up the program's own end.
constexpr int kEndGraceMs = 2000;

// Loops over partial writes; an interrupted call is retried, while an error or a zero-byte write
// fails the whole write.
bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Never raises SIGPIPE: a helper that ended makes it fail.
bool SendAll(int socket, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const ssize_t n = ::send(socket, p, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A read of 0 bytes (end of input) fails like an error, so a peer that closes mid-message is never
// taken for data.
bool ReadAll(int fd, void* data, std::size_t size) {
  auto* p = static_cast<unsigned char*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Values go in native byte order and layout, which works because both ends run on the same
// machine.
template <class T>
void Put(std::vector<unsigned char>& out, T value) {
  const auto* p = reinterpret_cast<const unsigned char*>(&value);
  out.insert(out.end(), p, p + sizeof value);
}

template <class T>
T Get(const std::vector<unsigned char>& in, std::size_t at) {
  // memcpy reads at unaligned offsets such as 1 and 5; the caller must check that at + sizeof(T)
  // bytes exist.
  T value{};
  std::memcpy(&value, in.data() + at, sizeof value);
  return value;
}

}  // namespace

VideoThumbnailProcess::~VideoThumbnailProcess() { End(false); }

bool VideoThumbnailProcess::Start(std::string* reason) {
  if (pid_ > 0) return true;
  const std::string program = FindProgramFile(kVideoThumbnailHelper, reason);
  if (program.empty()) return false;
  // One socket both ways: what is written to a helper that ended fails
  // instead of raising SIGPIPE in the program.
  int ends[2] = {-1, -1};
  // Both ends are close-on-exec, but dup2 in the child gives descriptors 0 and 1 without that
  // flag, so the helper keeps exactly one copy of its end, as standard input and output.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    if (reason) *reason = std::string("no socket: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  // The program may block its close signals; the helper must not inherit that.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  std::string name = program;
  char* argv[] = {name.data(), nullptr};
  const int rc = ::posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  // The program closes ends[1] whatever the spawn result, so when the helper exits nothing keeps
  // its end open and Read sees end of input.
  if (rc != 0) {
    pid_ = -1;
    ::close(ends[0]);
    if (reason) *reason = program + ": " + std::strerror(rc);
    return false;
  }
  socket_ = ends[0];
  return true;
}

void VideoThumbnailProcess::End(bool kill) {
  if (pid_ <= 0) return;
  // A helper between requests ends once its input does; a busy one, or one
  // told to, is killed.
  if (kill || busy_) ::kill(pid_, SIGKILL);
  // Closing the socket is what makes an idle helper's ReadAll return false, ending its loop with
  // 0.
  if (socket_ >= 0) ::close(socket_);
  int status = 0;
  bool ended = false;
  // Polls every 10 ms, up to 200 times within the 2000 ms grace; a waitpid error other than EINTR
  // also counts as ended.
  for (int waited = 0; !ended && waited < kEndGraceMs; waited += 10) {
    const pid_t rc = ::waitpid(pid_, &status, WNOHANG);
    ended = rc == pid_ || (rc < 0 && errno != EINTR);
    if (!ended) ::usleep(10 * 1000);
  }
  if (!ended) {
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  pid_ = -1;
  socket_ = -1;
  busy_ = false;
  received_.clear();
}

void VideoThumbnailProcess::Abandon() { End(true); }

bool VideoThumbnailProcess::Begin(const std::string& path, const VideoThumbnailLimits& limits, std::string* reason) {
  if (busy_) {
    if (reason) *reason = "the helper is busy";
    return false;
  }
  if (path.size() > kLongestPath) {
    if (reason) *reason = "path too long";
    return false;
  }
  if (!Start(reason)) return false;
  std::vector<unsigned char> request;
  Put(request, static_cast<std::uint32_t>(path.size()));
  request.insert(request.end(), path.begin(), path.end());
  Put(request, static_cast<std::int32_t>(limits.maxWidth));
  Put(request, static_cast<std::int32_t>(limits.maxHeight));
  // For a 5-byte path the request is 4 + 5 + 12 = 21 bytes; the budget is clamped to 1..60000 ms
  // here and again by the helper.
  Put(request, static_cast<std::int32_t>(std::clamp<long long>(limits.budget.count(), 1, 60000)));
  // A helper that ended since the last picture takes nothing: one more try
  // with a new one.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // At most two sends: a failed send kills the old helper and starts another, and a second
    // failure gives up.
    if (SendAll(socket_, request.data(), request.size())) {
      busy_ = true;
      // Keeps the request's limits because Read checks the size of the reply against them.
      limits_ = limits;
      received_.clear();
      return true;
    }
    End(true);
    if (!Start(reason)) return false;
  }
  if (reason) *reason = "the helper takes no request";
  End(true);
  return false;
}

VideoThumbnailProcess::Reply VideoThumbnailProcess::Read(std::optional<Surface>& picture, std::string* reason) {
  if (!busy_) {
    if (reason) *reason = "no request";
    return Reply::kFailed;
  }
  const auto fail = [&](const std::string& why) {
    End(true);
    if (reason) *reason = why;
    return Reply::kFailed;
  };
  for (;;) {
    unsigned char buffer[64 * 1024];
    // Drains everything available without blocking; EAGAIN means the socket is empty for now,
    // while 0 bytes means the helper closed its end.
    const ssize_t n = ::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n <= 0) return fail("the thumbnail helper ended");
    received_.insert(received_.end(), buffer, buffer + n);
  }
  if (received_.empty()) return Reply::kPending;
  // A failure reply is exactly 1 + 4 + length bytes; any more, with only one request outstanding,
  // is a protocol error that kills the helper.
  if (received_[0] == 0) {
    if (received_.size() < 5) return Reply::kPending;
    const auto length = Get<std::uint32_t>(received_, 1);
    if (length > kLongestReason) return fail("the thumbnail helper answered nonsense");
    if (received_.size() < 5 + length) return Reply::kPending;
    if (received_.size() > 5 + length) return fail("the thumbnail helper answered nonsense");
    if (reason) reason->assign(received_.begin() + 5, received_.begin() + 5 + length);
    // A failure the helper reports, unlike a protocol error, leaves the helper running for the
    // next request.
    busy_ = false;
    received_.clear();
    return Reply::kFailed;
  }
  if (received_[0] != 1) return fail("the thumbnail helper answered nonsense");
  if (received_.size() < 9) return Reply::kPending;
  const auto width = Get<std::int32_t>(received_, 1);
  const auto height = Get<std::int32_t>(received_, 5);
  // The sides are checked against the request's limits before the size is computed, so a bogus
  // header cannot make the size huge; a 200 x 150 picture needs 9 + 120000 bytes.
  if (width <= 0 || height <= 0 || width > std::min(limits_.maxWidth, kLargestSide) ||
      height > std::min(limits_.maxHeight, kLargestSide))
    return fail("the thumbnail helper answered nonsense");
  const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
  if (received_.size() < 9 + bytes) return Reply::kPending;
  if (received_.size() > 9 + bytes) return fail("the thumbnail helper answered nonsense");
  Surface surface(width, height);
  for (int y = 0; y < height; ++y)
    std::memcpy(surface.row(y), received_.data() + 9 + std::size_t(y) * std::size_t(width) * 4,
                std::size_t(width) * 4);
  picture = std::move(surface);
  busy_ = false;
  received_.clear();
  return Reply::kPicture;
}

std::optional<Surface> VideoThumbnailProcess::Extract(const std::string& path, const std::atomic<bool>* stop,
                                                      std::string* reason, const VideoThumbnailLimits& limits) {
  if (!Begin(path, limits, reason)) return std::nullopt;
  for (;;) {
    // The helper cannot be told to stop a single request, so stopping kills it, and the next Begin
    // starts another.
    if (stop && stop->load()) {
      Abandon();
      if (reason) *reason = "stopped";
      return std::nullopt;
    }
    std::optional<Surface> picture;
    const Reply reply = Read(picture, reason);
    if (reply == Reply::kPicture) return picture;
    if (reply == Reply::kFailed) return std::nullopt;
    // Waits up to kStopPollMs for data; the result is ignored because the next Read finds out what
    // arrived.
    pollfd wait{socket_, POLLIN, 0};
    ::poll(&wait, 1, kStopPollMs);
  }
}

int ServeVideoThumbnails(int in, int out) {
  ::signal(SIGPIPE, SIG_IGN);
  for (;;) {
    std::uint32_t length = 0;
    if (!ReadAll(in, &length, sizeof length)) return 0;  // the program closed: done
    // A length beyond the limit, or a request cut off after its length, means the stream is
    // broken, so the helper ends with 1.
    if (length > kLongestPath) return 1;
    std::string path(length, '\0');
    std::int32_t limitsIn[3] = {};
    if (!ReadAll(in, path.data(), length) || !ReadAll(in, limitsIn, sizeof limitsIn)) return 1;
    VideoThumbnailLimits limits;
    limits.maxWidth = std::clamp<int>(limitsIn[0], 1, kLargestSide);
    limits.maxHeight = std::clamp<int>(limitsIn[1], 1, kLargestSide);
    limits.budget = std::chrono::milliseconds(std::clamp<int>(limitsIn[2], 1, 60000));
    std::string reason;
    // No stop flag here: only the time budget ends an extraction, and the program kills the helper
    // to stop one early.
    const std::optional<Surface> picture = ExtractVideoThumbnail(path, nullptr, &reason, limits);
    std::vector<unsigned char> reply;
    if (picture && picture->width() > 0 && picture->height() > 0) {
      reply.push_back(1);
      Put(reply, static_cast<std::int32_t>(picture->width()));
      Put(reply, static_cast<std::int32_t>(picture->height()));
      for (int y = 0; y < picture->height(); ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(picture->row(y));
        reply.insert(reply.end(), row, row + std::size_t(picture->width()) * 4);
      }
    } else {
      if (reason.empty()) reason = "no picture";
      if (reason.size() > kLongestReason) reason.resize(kLongestReason);
      reply.push_back(0);
      Put(reply, static_cast<std::uint32_t>(reason.size()));
      reply.insert(reply.end(), reason.begin(), reason.end());
    }
    // A failed write means the program has gone; SIGPIPE is ignored above, so the write returns an
    // error instead of killing the helper.
    if (!WriteAll(out, reply.data(), reply.size())) return 0;
  }
}

}  // namespace plat::media
