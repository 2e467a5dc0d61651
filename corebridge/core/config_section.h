// What every section of the configuration shares: CConfig makes and owns its
// sections, pages and controllers hold them by reference, so a section is
// never copied, and a section is destroyed through its own type or this base.
#pragma once

class CConfigSection {
 public:
  virtual ~CConfigSection() = default;
  CConfigSection(const CConfigSection&) = delete;
  CConfigSection& operator=(const CConfigSection&) = delete;

 protected:
  CConfigSection() = default;
};
