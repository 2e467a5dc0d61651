// One rip in a fresh process, for the whole-process figures of the rip
// engines beside the command-line encoders: "mp3 <in> <out>" or
// "wma <in> <out>" rips the sound file <in> through the ripper's component
// server as the program drives it; "cd <sheet> <out>" rips the first track
// of a CUE/BIN image in a virtual drive to MP3 (or WAV); "tone <seconds>
// <out.wav>" writes a stereo test tone to rip. Exit status 0 on success.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/sys/drive_table.h"
#include "tests/engines/rip/ripper_client.h"
#include "tests/support/test_volumes.h"

namespace {

int Rip(rip_test::Kind kind, const std::string& input, const std::string& output) {
  rip_test::ServerEnvironment environment;
  rip_test::RipperClient ripper(kind);
  if (plat::FAILED(ripper.created())) {
    std::fprintf(stderr, "rip_once: the %s ripper cannot be created\n", rip_test::KindName(kind));
    return 1;
  }
  rip_test::RecordingSink sink;
  const rip_test::RipOutcome outcome = rip_test::RipToEnd(ripper, sink, input, output);
  if (!outcome.ended || sink.Count("finished") != 1) {
    std::fprintf(stderr, "rip_once: the rip did not finish (open %08x, build %08x, run %08x): %s\n",
                 static_cast<unsigned>(outcome.open), static_cast<unsigned>(outcome.build),
                 static_cast<unsigned>(outcome.run), ripper.LastFailure().c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4) {
    const std::string verb = argv[1];
    if (verb == "mp3") return Rip(rip_test::Kind::Mp3, argv[2], argv[3]);
    if (verb == "wma") return Rip(rip_test::Kind::Wma, argv[2], argv[3]);
    if (verb == "cd") {
      auto volumes = std::make_shared<plat::FakeVolumeSource>();
      volumes->volumes.push_back(test_support::VirtualDisc('R', argv[2]));
      plat::SetVolumeSource(volumes);
      return Rip(rip_test::Kind::Mp3, "R:\\Track01.cda", argv[3]);
    }
    if (verb == "tone") {
      rip_test::WriteWav(argv[3], rip_test::StereoTone(std::atof(argv[2]), 440));
      return 0;
    }
  }
  std::fprintf(stderr, "usage: rip_once mp3|wma <in> <out> | rip_once cd <sheet> <out> | rip_once tone <seconds> <out.wav>\n");
  return 2;
}
