/*
 * Fills a name-to-id map and an id-to-handler hash table on every Register call. The buckets
 * appear on the first registration and vanish on Clear, so FindHandler and HandlerCount must cope
 * with having no buckets.
 */
#include "corebridge/core/action_table.h"

void CActionTable::Register(const std::string& name, int id, ActionHandler handler) {
  // Counts calls, repeats included, so it can exceed NameCount and HandlerCount.
  ++registrations_;
  names_[name] = id;
  if (buckets_.empty()) buckets_.resize(kBuckets);
  // Ids 0..15 share bucket 0; id 100 gives 100 >> 4 = 6, which is bucket 6.
  auto& bucket = buckets_[static_cast<unsigned>(id >> 4) % kBuckets];
  for (auto& entry : bucket) {
    if (entry.id == id) {
      entry.handler = handler;
      return;
    }
  }
  bucket.push_back({id, handler});
}

void CActionTable::Register(std::span<const ActionRegistration> rows) {
  for (const auto& row : rows) Register(row.name, row.id, row.handler);
}

void CActionTable::Clear() {
  names_.clear();
  buckets_.clear();
  registrations_ = 0;
}

std::optional<int> CActionTable::FindId(const char* name) const {
  if (!name) return std::nullopt;
  const auto it = names_.find(name);
  if (it == names_.end()) return std::nullopt;
  return it->second;
}

ActionHandler CActionTable::FindHandler(int id) const {
  if (id < 0 || buckets_.empty()) return nullptr;
  for (const auto& entry : buckets_[static_cast<unsigned>(id >> 4) % kBuckets]) {
    if (entry.id == id) return entry.handler;
  }
  return nullptr;
}

std::size_t CActionTable::HandlerCount() const {
  std::size_t n = 0;
  for (const auto& bucket : buckets_) n += bucket.size();
  return n;
}
