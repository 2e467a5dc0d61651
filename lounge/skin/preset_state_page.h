// CPresetStatePage: a skin page whose elements keep the states their layout
// presets, the buttons aside: every state hook but QueryButtonState answers 0
// (nothing changed). The frame's pages and the caption bar start from it and
// answer only for their buttons and the elements they own.
#pragma once

#include <string>

#include "lounge/skin/skin_page.h"

class CPresetStatePage : public CSkinPage {
 public:
  using CSkinPage::CSkinPage;

  int QueryLinkState(const std::string&, int*, int*, int*) override { return 0; }
  int QueryStillImageShown(const std::string&, int*) override { return 0; }
  int QueryTextShown(const std::string&, int*) override { return 0; }
  int QueryProgressShown(const std::string&, int*) override { return 0; }
  int QueryIndicatorShown(const std::string&, int*) override { return 0; }
  int QueryListShown(const std::string&, int*) override { return 0; }
  int QueryListItemState(int, int, int*, int*, int*) override { return 0; }
  int QueryListActionState(int, int, int*, int*, int*) override { return 0; }
  int QueryListLinkState(int, int, int*, int*, int*) override { return 0; }
  int QueryListTextShown(int, int, int*) override { return 0; }
  int QueryListImageShown(int, int, int*) override { return 0; }
};
