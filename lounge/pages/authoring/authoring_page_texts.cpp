/*
 * Builds the texts of the authoring page from the configuration root. A name is first mapped to a
 * string-table key, chosen by the active module, the disc type or the job stage. That key is
 * looked up with LookupUIString, and any numbers go through CheckedFormat. Names this code does
 * not own give nullopt, so the page base draws them. Names it owns give an empty string when there
 * is no job, so nothing is drawn for them.
 */
#include "lounge/pages/authoring/authoring_page_texts.h"

#include <cstdint>

#include "corebridge/core/authoring_config.h"
#include "corebridge/core/config.h"
#include "interfaces/authoring.h"
#include "lounge/shell/app_services.h"
#include "platform/core/checked_format.h"

namespace {

// An empty key, as the key functions give for an unknown module or disc type, skips the lookup and
// yields empty text.
std::string Text(const std::string& key) {
  std::string text;
  if (!key.empty()) LookupUIString(key, text);
  return text;
}

const char* ModuleTitleKey(int module) {
  switch (module) {
    case MODULE_PHOTO: return "PHOTO";
    case MODULE_MUSIC: return "MUSIC";
    case MODULE_RADIO: return "RADIO";
    case MODULE_VIDEO: return "VIDEO";
    case MODULE_TV: return "TV";
    default: return "";
  }
}

const char* ModuleOptionKey(int module) {
  switch (module) {
    case MODULE_PHOTO: return "MYPICTURES";
    case MODULE_MUSIC:
    case MODULE_RADIO: return "MYMUSICS";
    case MODULE_VIDEO: return "VIDEO_MYVIDEOS";
    case MODULE_TV: return "RECORDEDTV";
    default: return "";
  }
}

const char* ElementUnitKey(int module) {
  switch (module) {
    case MODULE_PHOTO: return "PICTURES";
    case MODULE_MUSIC:
    case MODULE_RADIO: return "SONGS";
    case MODULE_VIDEO:
    case MODULE_TV: return "VIDEOS";
    default: return "";
  }
}

// "<number> <text>" through the checked formatter.
std::string NumberAndText(long long number, const std::string& text) {
  // A failed format gives an empty string rather than an error.
  return CheckedFormat("%d %s", {number, text}).value_or(std::string{});
}

// "<lead> <disc type> -- hh:mm:ss" with the time the burning has run.
std::string TimedText(const std::string& lead, const CAuthoringConfig& job) {
  // A negative elapsed count is shown as zero. 3723 seconds becomes 01:02:03.
  const int seconds = job.m_nElapsedSeconds > 0 ? job.m_nElapsedSeconds : 0;
  return CheckedFormat("%s %s -- %02d:%02d:%02d",
                       {lead, Text(DiscTypeKey(job.m_nDiscType)), seconds / 3600, seconds / 60 % 60, seconds % 60})
      .value_or(std::string{});
}

// While the job runs (and before it): "Burning to DVD -- 00:01:02"; at its
// end what came of it: written, stopped, or failed and why.
std::string BurningProgressText(const CAuthoringConfig& job) {
  // Idle, running and any other stage not listed all show the "burning to" text with the running
  // time.
  switch (job.m_nStage) {
    case kAuthoringStageDone: return TimedText(Text("BURNEDTO"), job);
    case kAuthoringStageCancelled: return TimedText(Text("BURN_STOPPED"), job);
    case kAuthoringStageFailed: {
      const std::string text = Text("BURN_FAILED");
      // The failure reason, when there is one, is added in parentheses.
      return job.m_strFailure.empty() ? text : text + " (" + job.m_strFailure + ")";
    }
    default: return TimedText(Text("BURNINGTO"), job);
  }
}

}  // namespace

std::string DiscTypeKey(int discType) {
  switch (discType) {
    case AUTHORING_DISC_DVD: return "DVD";
    case AUTHORING_DISC_SVCD: return "SVCD";
    case AUTHORING_DISC_VCD: return "VCD";
    case AUTHORING_DISC_AUDIOCD: return "AUDIOCD";
    case AUTHORING_DISC_DATACD: return "DATACD";
    default: return {};
  }
}

std::optional<std::string> AuthoringText(const CConfig& config, const std::string& name) {
  if (name == "Authoring Module Title") return Text(ModuleTitleKey(config.m_nActiveModule));
  if (name == "Authoring BurningProgress Info") {
    if (!config.m_pAuthoring) return std::string{};
    return BurningProgressText(*config.m_pAuthoring);
  }
  return std::nullopt;
}

bool AuthoringJobRunning(const CConfig& config) {
  const CAuthoringConfig* job = config.m_pAuthoring.get();
  // Counts as running only for stages strictly between idle and done; done, cancelled and failed
  // do not count.
  return job && job->m_nStage > kAuthoringStageIdle && job->m_nStage < kAuthoringStageDone;
}

std::optional<std::string> AuthoringListText(const CConfig& config, const std::string& name) {
  const int module = config.m_nActiveModule;
  // The module option depends only on the active module, so it needs no job.
  if (name == "Authoring Module Option") return Text(ModuleOptionKey(module));
  const CAuthoringConfig* job = config.m_pAuthoring.get();
  const bool jobName = name == "Authoring DiscType Option" || name == "Authoring DiscRemains" ||
                       name == "Authoring FileSize" || name == "Authoring Element Size";
  if (!jobName) return std::nullopt;
  // A known job name without a job is an empty string, so the page base does not draw the layout's
  // own text.
  if (!job) return std::string{};
  if (name == "Authoring DiscType Option") return Text(DiscTypeKey(job->m_nDiscType));
  if (name == "Authoring DiscRemains") return NumberAndText(job->m_nDiscRemainMB, Text("MB"));
  if (name == "Authoring FileSize") {
    // Whole megabytes, rounded down: 1572864 bytes gives 1 MB.
    const std::int64_t megabytes = job->m_llTotalBytes / 1024 / 1024;
    return NumberAndText(static_cast<long long>(megabytes), Text("MB"));
  }
  // Only "Authoring Element Size" reaches this line. It gives the element count with the module's
  // unit, for example 12 with the songs text for music.
  return NumberAndText(static_cast<long long>(job->m_arrElements.size()), Text(ElementUnitKey(module)));
}
