/*
 * Keeps the root unowned; both XML hooks leave the document untouched and return 1.
 */
#include "corebridge/core/general_config.h"

CGeneralConfig::CGeneralConfig(CConfig* root) : m_pRoot(root) {}

int CGeneralConfig::GeneralConfigLoad(CXmlSettings&) { return 1; }

int CGeneralConfig::GeneralConfigSave(CXmlSettings&) { return 1; }
