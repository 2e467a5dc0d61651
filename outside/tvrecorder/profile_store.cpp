/*
 * Keeps profile entries in memory and mirrors them under a key of the current user's registry, one
 * numbered subkey per entry holding Kind, Name, Flag and the raw encoder Block. Open sets the key
 * and loads the list. LoadFile appends the entries of a profile file and DeleteEntry removes one;
 * both then rewrite every subkey through Save. Lookups by kind and name go through Find, and
 * Select keeps its own copy of the entry it finds. Most methods fail until Open has succeeded.
 */
#include "outside/tvrecorder/profile_store.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "outside/tvrecorder/profile_file.h"
#include "platform/registry/registry.h"

using namespace plat;

namespace {

// Largest profile file accepted: 1 << 20 bytes.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// The index in four digits, zero-padded: 7 gives "0007", and past 9999 the name just grows longer.
std::string SubkeyName(std::size_t index) {
  char text[16];
  std::snprintf(text, sizeof text, "%04zu", index);
  return text;
}

bool Same(const char* field, std::size_t size, const char* text) {
  // True when the fixed-size field holds exactly text. strncmp matches up to size bytes, and
  // strlen below size means text and its terminator fit in the field. A null text never matches.
  return text && std::strncmp(field, text, size) == 0 && std::strlen(text) < size;
}

}  // namespace

HRESULT CProfileStore::Open(const char* key) {
  // A null or empty key fails. A key that does not exist yet still opens, with an empty list.
  if (!key || !*key) return E_FAIL;
  m_key = key;
  m_bOpen = true;
  Load();
  return S_OK;
}

void CProfileStore::Load() {
  m_entries.clear();
  HKEY root = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, m_key.c_str(), 0, KEY_READ, &root) != ERROR_SUCCESS) return;
  // Reads subkeys in order up to the first index that will not open, so a gap ends the list.
  for (std::size_t i = 0;; ++i) {
    HKEY sub = nullptr;
    if (RegOpenKeyExA(root, SubkeyName(i).c_str(), 0, KEY_READ, &sub) != ERROR_SUCCESS) break;
    ProfileEntry e{};
    DWORD type = 0;
    // Holds back one byte, so the zeroed field keeps a terminator even when the stored string
    // fills the rest.
    DWORD size = sizeof e.kind - 1;
    const bool kind = RegQueryValueExA(sub, "Kind", nullptr, &type, reinterpret_cast<BYTE*>(e.kind), &size) ==
                      ERROR_SUCCESS;
    size = sizeof e.name - 1;
    const bool name = RegQueryValueExA(sub, "Name", nullptr, &type, reinterpret_cast<BYTE*>(e.name), &size) ==
                      ERROR_SUCCESS;
    DWORD flag = 0;
    size = sizeof flag;
    // Flag is not one of the values an entry needs in order to be kept.
    RegQueryValueExA(sub, "Flag", nullptr, &type, reinterpret_cast<BYTE*>(&flag), &size);
    e.field1280 = static_cast<std::int32_t>(flag);
    size = sizeof e.block;
    const bool block = RegQueryValueExA(sub, "Block", nullptr, &type, reinterpret_cast<BYTE*>(&e.block), &size) ==
                           ERROR_SUCCESS &&
                       type == REG_BINARY && size == sizeof e.block;
    RegCloseKey(sub);
    // An entry that does not read back whole is left out rather than guessed.
    if (kind && name && block) m_entries.push_back(e);
  }
  RegCloseKey(root);
}

bool CProfileStore::Save() const {
  // Four values an entry: one save of the hive for all of them.
  RegSaveBatch batch;
  HKEY root = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, m_key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  bool ok = true;
  // Each entry is written under its list index, so subkey numbers follow the list again after an
  // entry is deleted.
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    const ProfileEntry& e = m_entries[i];
    HKEY sub = nullptr;
    if (RegCreateKeyExA(root, SubkeyName(i).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr) !=
        ERROR_SUCCESS) {
      ok = false;
      // Stops at the first subkey that cannot be created, and Save then reports failure; the
      // entries after it stay unwritten.
      break;
    }
    const DWORD flag = static_cast<DWORD>(e.field1280);
    RegSetValueExA(sub, "Kind", 0, REG_SZ, reinterpret_cast<const BYTE*>(e.kind),
                   static_cast<DWORD>(strnlen(e.kind, sizeof e.kind) + 1));
    RegSetValueExA(sub, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(e.name),
                   static_cast<DWORD>(strnlen(e.name, sizeof e.name) + 1));
    RegSetValueExA(sub, "Flag", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&flag), sizeof flag);
    RegSetValueExA(sub, "Block", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&e.block), sizeof e.block);
    RegCloseKey(sub);
  }
  // Entries past the end are left over from a longer list.
  for (std::size_t i = m_entries.size();; ++i) {
    // Deletes from the first index past the list until a delete fails, in step with Load stopping
    // at the first gap.
    if (RegDeleteKeyA(root, SubkeyName(i).c_str()) != ERROR_SUCCESS) break;
  }
  RegCloseKey(root);
  return ok;
}

HRESULT CProfileStore::LoadFile(const char* file) {
  if (!m_bOpen || !file) return E_FAIL;
  std::ifstream in(file, std::ios::binary);
  if (!in) return E_FAIL;
  // Reads one byte past the cap, so a file that is too big shows up as larger than kMaxFileBytes
  // and is refused rather than cut short.
  std::string text(kMaxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxFileBytes) return E_FAIL;
  const auto parsed = tvrec::ParseProfileFile(text);
  // A file that parses but holds no entries fails as well.
  if (!parsed || parsed->empty()) return E_FAIL;
  // New entries go after the existing ones. When a kind and name repeat, Find returns the
  // earliest.
  m_entries.insert(m_entries.end(), parsed->begin(), parsed->end());
  // The list keeps the new entries in memory even when Save fails.
  return Save() ? S_OK : E_FAIL;
}

HRESULT CProfileStore::GetCount(int* count) {
  if (!m_bOpen || !count) return E_FAIL;
  *count = static_cast<int>(m_entries.size());
  return S_OK;
}

HRESULT CProfileStore::GetEntry(int index, ProfileEntry* entry) {
  if (!m_bOpen || !entry || index < 0 || index >= static_cast<int>(m_entries.size())) return E_FAIL;
  *entry = m_entries[static_cast<std::size_t>(index)];
  return S_OK;
}

// Linear search by kind and name; -1 when nothing matches.
int CProfileStore::Find(const char* kind, const char* name) const {
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (Same(m_entries[i].kind, sizeof m_entries[i].kind, kind) &&
        Same(m_entries[i].name, sizeof m_entries[i].name, name)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

HRESULT CProfileStore::ReadBlock(const char* kind, const char* name, EncoderBlock* block) {
  const int i = Find(kind, name);
  if (!m_bOpen || !block || i < 0) return E_FAIL;
  *block = m_entries[static_cast<std::size_t>(i)].block;
  return S_OK;
}

HRESULT CProfileStore::DeleteEntry(const char* kind, const char* name) {
  const int i = Find(kind, name);
  if (!m_bOpen || i < 0) return E_FAIL;
  m_entries.erase(m_entries.begin() + i);
  return Save() ? S_OK : E_FAIL;
}

HRESULT CProfileStore::Select(const char* kind, const char* name) {
  const int i = Find(kind, name);
  if (!m_bOpen || i < 0) return E_FAIL;
  // A copy, so deleting the entry later leaves the selection as it was.
  m_selected = m_entries[static_cast<std::size_t>(i)];
  m_bSelected = true;
  return S_OK;
}

HRESULT CProfileStore::GetSelected(ProfileEntry* entry) {
  if (!m_bSelected || !entry) return E_FAIL;
  *entry = m_selected;
  return S_OK;
}
