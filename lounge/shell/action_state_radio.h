// Action state queries of the Radio module (playback bar and Radio page),
// answered from the Radio section. "State" is the section's radio state
// (m_nRecordState), "page" its page id, the "view" the top of its page
// history. See action_state.h.
#pragma once

#include <string_view>

class CRadioConfig;

// The radio sources and their line-ins are listed by the Radio page; the
// source and line-in arrows ask it through this.
class IRadioSourceList {
 public:
  virtual int RadioSourceCount() const = 0;
  virtual int CurrentSourceLineInCount() const = 0;

 protected:
  ~IRadioSourceList() = default;
};

// Who asks: the playback bar and the Radio page differ on "Radio Play".
enum class RadioStateCaller { kPage, kPlaybackBar };

// The query of a Radio action name; 0 (outputs untouched) for any other name.
int QueryRadioActionState(const CRadioConfig& radio, std::string_view action, int& shown, int& enabled, int& checked,
                          RadioStateCaller caller = RadioStateCaller::kPage, const IRadioSourceList* sources = nullptr);
