/*
 * Stores the root pointer, which the section does not own.
 */
#include "corebridge/core/record_config.h"

CRecordConfig::CRecordConfig(CConfig* root) : m_pRoot(root) {}

